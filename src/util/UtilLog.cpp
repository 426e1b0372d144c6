#include "util/UtilLog.h"

#include "core/Logger.h"

namespace util::log {

// The texts are finished lines; they go out as formats without arguments.
void Info(std::string_view text) { core::Logger::LogInfo(text); }
void Warning(std::string_view text) { core::Logger::LogWarning(text); }
void Error(std::string_view text) { core::Logger::LogError(text); }
void Exception(std::string_view text) { core::Logger::LogException(text); }

}  // namespace util::log
