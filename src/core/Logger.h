#pragma once
// The one log front end: category, type and a composite format with values become one line
// "<color=C><b>CAT::TYPE: </b>message</color>" handed to the engine's log console.
#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "core/EnumNames.h"
#include "core/FormatArg.h"

namespace core {

#define LogCategory_LIST(X) X(GAME, 0)
CORE_ENUM(LogCategory, int32_t, LogCategory_LIST)

// clang-format off
#define LogType_LIST(X) \
    X(INFO, 0) X(WARNING, 1) X(ERROR, 2) X(BATTLE, 3) X(SEND, 4) X(RECV, 5) X(DETAIL, 6) X(EXCEPTION, 7) X(CHAT, 8) X(CPP, 9)
// clang-format on
CORE_ENUM(LogType, int32_t, LogType_LIST)

class Logger {
public:
    // Master switch; when false nothing is logged.
    static std::atomic<bool> enabled;

    template <class... A>
    static void Log(LogType type, std::string_view msg, const A&... args) {
        Emit(0, static_cast<int32_t>(type), msg, args...);
    }
    template <class... A>
    static void Log(LogCategory category, LogType type, std::string_view msg, const A&... args) {
        Emit(static_cast<int32_t>(category), static_cast<int32_t>(type), msg, args...);
    }
    template <class... A>
    static void Log(int32_t category, int32_t type, std::string_view msg, const A&... args) {
        Emit(category, type, msg, args...);
    }
    template <class... A>
    static void LogInfo(std::string_view msg, const A&... args) {
        Emit(0, 0, msg, args...);
    }
    template <class... A>
    static void LogWarning(std::string_view msg, const A&... args) {
        Emit(0, 1, msg, args...);
    }
    template <class... A>
    static void LogError(std::string_view msg, const A&... args) {
        Emit(0, 2, msg, args...);
    }
    template <class... A>
    static void LogDetail(std::string_view msg, const A&... args) {
        Emit(0, 6, msg, args...);
    }
    template <class... A>
    static void LogException(std::string_view msg, const A&... args) {
        Emit(0, 7, msg, args...);
    }
    template <class... A>
    static void LogChat(std::string_view msg, const A&... args) {
        Emit(0, 8, msg, args...);
    }
    // The exception's full text, or "Unknow Exception." for none.
    static void LogException(const std::exception* e);
    static void LogException(const std::exception& e) { LogException(&e); }
    static void LogException(std::exception_ptr e);
    // Lines prefixed with the engine time in seconds.
    template <class... A>
    static void NLog(std::string_view msg, const A&... args) {
        EmitTimed(0, msg, args...);
    }
    template <class... A>
    static void NLogError(std::string_view msg, const A&... args) {
        EmitTimed(2, msg, args...);
    }

    // type >= 0: that type on or off; type < 0: every type on, or every tagged type off.
    static void SetLogState(int32_t type, bool state);
    static bool IsLogTypeEnabled(int32_t type);
    static void SetLogCategory(int32_t category, const std::string& prefix);
    static void SetLogType(int32_t type, const std::string& prefix, const std::string& color);
    static void Initialize();
    static std::string FixEditorStyle(std::string msg) { return msg; }

    // The finished line for the given parts, as it goes to the console.
    static std::string FormatLine(int32_t category, int32_t type, std::string_view msg, const FormatArg* args,
                                  std::size_t count);
    // Restores the built-in tables and switches (tests).
    static void Reset();

private:
    template <class... A>
    static void Emit(int32_t category, int32_t type, std::string_view msg, const A&... args) {
        if (!ShouldLog(type)) return;
        if constexpr (sizeof...(A) == 0) {
            Write(category, type, msg, nullptr, 0);
        } else {
            const FormatArg list[] = {FormatArg(args)...};
            Write(category, type, msg, list, sizeof...(A));
        }
    }
    template <class... A>
    static void EmitTimed(int32_t type, std::string_view msg, const A&... args) {
        if (!ShouldLog(type)) return;
        std::string timed = TimePrefix();
        timed.append(msg);
        Emit(0, type, timed, args...);
    }
    static bool ShouldLog(int32_t type);
    static std::string TimePrefix();
    static void Write(int32_t category, int32_t type, std::string_view msg, const FormatArg* args, std::size_t count);
};

}  // namespace core
