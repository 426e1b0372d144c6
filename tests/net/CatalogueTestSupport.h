#pragma once
// Test-side tools over the catalogue's field lists: fill every field with telling values,
// encode by the field list alone (the reference the codec must match byte for byte), and
// dump an object as text so that two objects compare field by field, element by element.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "FreshProcess.h"
#include "core/Fields.h"
#include "net/PacketObject.h"
#include "net/PacketRegistry.h"

namespace cattest {

// Value-parameterised cases carry a name: the test is named after it (and a case's PrintTo prints it, so that a
// failure names the case rather than its bytes).
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

using Bytes = std::vector<uint8_t>;

template <class T>
struct IsRecordRef : std::false_type {};
template <class T>
struct IsRecordRef<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsRecordArray : std::false_type {};
template <class T>
struct IsRecordArray<std::vector<std::shared_ptr<T>>> : std::true_type {};

// ---- reference encoder -------------------------------------------------------------

inline void PutBE(Bytes& out, uint64_t v, int width) {
    for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

struct RefEncoder {
    Bytes& out;

    template <class T>
    void Scalar(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            out.push_back(v ? 1 : 0);
        } else if constexpr (std::is_same_v<T, float>) {
            uint32_t bits;
            std::memcpy(&bits, &v, 4);
            PutBE(out, bits, 4);
        } else if constexpr (std::is_same_v<T, double>) {
            uint64_t bits;
            std::memcpy(&bits, &v, 8);
            PutBE(out, bits, 8);
        } else if constexpr (std::is_same_v<T, std::string>) {
            out.insert(out.end(), v.begin(), v.end());
            if (v.empty() || v.back() != '\0') out.push_back(0);
        } else {
            static_assert(std::is_integral_v<T>);
            PutBE(out, static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(v)), sizeof(T));
        }
    }

    template <class T>
    void operator()(std::string_view, T& v, unsigned = 0) {
        if constexpr (IsRecordRef<T>::value) {
            out.push_back(v ? 1 : 0);
            if (v) v->Fields(*this);
        } else if constexpr (IsRecordArray<T>::value) {
            PutBE(out, v.size(), 2);
            for (auto& e : v) e->Fields(*this);
        } else if constexpr (core::kIsVector<T>) {
            PutBE(out, v.size(), 2);
            for (auto& e : v) Scalar(e);
        } else {
            Scalar(v);
        }
    }
};

template <class T>
Bytes EncodeByFields(T& obj) {
    Bytes out;
    RefEncoder enc{out};
    obj.Fields(enc);
    return out;
}

// ---- dump ---------------------------------------------------------------------------

struct Dumper {
    std::string& out;

    template <class T>
    void Scalar(const T& v) {
        if constexpr (std::is_same_v<T, std::string>) {
            out += '"';
            out += v;
            out += '"';
        } else if constexpr (std::is_same_v<T, bool>) {
            out += v ? "true" : "false";
        } else if constexpr (std::is_floating_point_v<T>) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.17g", static_cast<double>(v));
            out += buf;
        } else if constexpr (std::is_signed_v<T>) {
            out += std::to_string(static_cast<int64_t>(v));
        } else {
            out += std::to_string(static_cast<uint64_t>(v));
        }
    }

    template <class T>
    void operator()(std::string_view name, T& v, unsigned = 0) {
        out.append(name);
        out += '=';
        if constexpr (IsRecordRef<T>::value) {
            if (!v) {
                out += "null";
            } else {
                out += '{';
                v->Fields(*this);
                out += '}';
            }
        } else if constexpr (IsRecordArray<T>::value) {
            out += '[';
            for (auto& e : v) {
                out += '{';
                if (e) e->Fields(*this);
                out += "},";
            }
            out += ']';
        } else if constexpr (core::kIsVector<T>) {
            out += '[';
            for (auto& e : v) {
                Scalar(e);
                out += ',';
            }
            out += ']';
        } else {
            Scalar(v);
        }
        out += ';';
    }
};

template <class T>
std::string Dump(T& obj) {
    std::string out;
    Dumper d{out};
    obj.Fields(d);
    return out;
}

// ---- filler -------------------------------------------------------------------------

// Fills every field with a value that differs from field to field and from seed to seed,
// with the top bit set on every other integer so that signed and unsigned readings differ.
// With `present`, nested records are made and filled; without, they stay absent. Arrays
// always get two elements. `make` creates a record of a given type (the pooled factory).
template <class Make>
struct Filler {
    Make& make;
    uint32_t counter;
    bool present;

    template <class T>
    T Next() {
        uint32_t k = ++counter;
        if constexpr (std::is_same_v<T, bool>) {
            return true;  // the zero value false says nothing
        } else if constexpr (std::is_same_v<T, float>) {
            return 0.5f + static_cast<float>(k % 1000) - ((k & 1) ? 2000.0f : 0.0f);
        } else if constexpr (std::is_same_v<T, double>) {
            return 0.25 + static_cast<double>(k) * 1e6 - ((k & 1) ? 3e9 : 0.0);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return "tëxt-Ωλ-文字-" + std::to_string(k);
        } else {
            static_assert(std::is_integral_v<T>);
            using U = std::make_unsigned_t<T>;
            U v = static_cast<U>(0x1122334455667788ull * k + k);
            if (v == 0) v = 1;
            if (k & 1) v = static_cast<U>(v | (U(1) << (sizeof(U) * 8 - 1)));
            else v = static_cast<U>(v & ~(U(1) << (sizeof(U) * 8 - 1)));
            return static_cast<T>(v);
        }
    }

    template <class T>
    void operator()(std::string_view, T& v, unsigned = 0) {
        if constexpr (IsRecordRef<T>::value) {
            using R = typename T::element_type;
            if (present) {
                v = make.template operator()<R>();
                v->Fields(*this);
            } else {
                v.reset();
            }
        } else if constexpr (IsRecordArray<T>::value) {
            using R = typename T::value_type::element_type;
            v.clear();
            for (int i = 0; i < 2; ++i) {
                auto e = make.template operator()<R>();
                e->Fields(*this);
                v.push_back(e);
            }
        } else if constexpr (core::kIsVector<T>) {
            using E = typename T::value_type;
            v = {Next<E>(), Next<E>()};
        } else {
            v = Next<T>();
        }
    }
};

template <class T, class Make>
void Fill(T& obj, Make& make, uint32_t seed, bool present) {
    Filler<Make> f{make, seed, present};
    obj.Fields(f);
}

// Counts the fields of each kind, to tell which cases a class exercises.
struct KindCounter {
    int scalars = 0, arrays = 0, records = 0, recordArrays = 0;
    template <class T>
    void operator()(std::string_view, T&, unsigned = 0) {
        if constexpr (IsRecordRef<T>::value) ++records;
        else if constexpr (IsRecordArray<T>::value) ++recordArrays;
        else if constexpr (core::kIsVector<T>) ++arrays;
        else ++scalars;
    }
};

// Hex form for readable failure output.
inline std::string Hex(const Bytes& b) {
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i) s += ' ';
        s += d[b[i] >> 4];
        s += d[b[i] & 15];
    }
    return s;
}

// Parses "00 0A FF" into bytes.
inline Bytes FromHex(std::string_view text) {
    Bytes out;
    int nib = -1;
    for (char c : text) {
        int v = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                         : -1;
        if (v < 0) continue;
        if (nib < 0) {
            nib = v;
        } else {
            out.push_back(static_cast<uint8_t>(nib * 16 + v));
            nib = -1;
        }
    }
    return out;
}

// ---- the message base ---------------------------------------------------------------

template <class T>
std::shared_ptr<T> Make() {
    return net::PacketObject::Create<T>();
}

struct PooledMaker {
    template <class R>
    std::shared_ptr<R> operator()() {
        return Make<R>();
    }
};

// The flushed frame of a message, as the sender puts it on the wire.
inline Bytes FrameOf(const net::PacketObject& msg) {
    auto packet = msg.BuildPacket();
    packet->Flush();
    Bytes frame = packet->bytes();
    packet->Destroy();
    return frame;
}

inline Bytes HeaderFor(uint16_t id, std::size_t payload) {
    Bytes out;
    PutBE(out, payload + 2, 4);
    PutBE(out, id, 2);
    return out;
}

struct Parsed {
    std::shared_ptr<net::PacketObject> obj;
    bool consumedAll = false;
};

// The catalogue's registry, built apart from the global one so that the tests of the
// message base keep a registry of their own.
inline const net::PacketRegistry& CatalogueRegistry() {
    static const net::PacketRegistry* registry = [] {
        auto* r = new net::PacketRegistry();
        r->Collect(net::CatalogueTypes());
        return r;
    }();
    return *registry;
}

// Decodes a whole frame by its ID, as the receive thread does.
inline Parsed ParseFrameFully(const Bytes& frame) {
    if (frame.size() < 6) return {};
    const int64_t length = (int64_t{frame[1]} << 16) | (int64_t{frame[2]} << 8) | frame[3];
    const int64_t header = (length << 16) | (int64_t{frame[4]} << 8) | frame[5];
    auto in = net::Packet::Build(header, frame, true);
    Parsed out;
    if (const net::PacketTypeInfo* type = CatalogueRegistry().Find(in->ID())) {
        out.obj = type->create();
        out.obj->ReadFromPacket(*in);
        out.consumedAll = in->readPos() == in->size();
    }
    in->Destroy();
    return out;
}

inline std::shared_ptr<net::PacketObject> ParseFrame(const Bytes& frame) { return ParseFrameFully(frame).obj; }

// A record's own fields as the codec writes them (no header, no presence byte).
template <class R>
Bytes RecordBytes(const R& rec) {
    auto packet = net::Packet::Build(R::kID, 100);
    rec.WriteToPacket(*packet);
    Bytes out = packet->bytes();
    packet->Destroy();
    return out;
}

template <class R>
std::shared_ptr<R> ReadRecordPayload(const Bytes& bytes) {
    auto in = net::Packet::Build(R::kID, bytes, false);
    auto rec = Make<R>();
    rec->ReadFromPacket(*in);
    in->Destroy();
    return rec;
}

}  // namespace cattest
