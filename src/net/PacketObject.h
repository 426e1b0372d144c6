#pragma once
// The base of every message and protocol record (PacketObject), the per-class pools, and the
// typed layer PacketObjectOf<T> whose codec, Clear, CopyTo, Clone and log text all come from T's one field
// list (`template <class V> void Fields(V& v)`, see core/Fields.h).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Fields.h"
#include "core/Live.h"
#include "core/TypeKey.h"
#include "core/Pool.h"
#include "net/Packet.h"
#include "net/PacketRegistry.h"

namespace net {

// A nested record (presence byte on the wire) and a record array (count, no presence bytes).
template <class R>
using Ref = std::shared_ptr<R>;
template <class R>
using RefArray = std::vector<std::shared_ptr<R>>;

class PacketObject : public std::enable_shared_from_this<PacketObject> {
public:
    static constexpr int32_t MAX_POOL_SIZE = 256;

    virtual ~PacketObject() = default;

    uint16_t packetID() const { return m_id; }
    uint8_t packetGroup() const { return m_group; }
    std::string_view packetName() const { return m_name; }
    core::TypeKey packetHash() const { return m_hash; }
    bool pendingDestroy() const { return false; }

    virtual void ReadFromPacket(Packet& packet) = 0;
    virtual void WriteToPacket(Packet& packet) const = 0;
    // Drops what the object refers to before it goes back to its pool: record arrays are
    // destroyed, nested records and primitive arrays let go, scalars and strings kept.
    virtual void Clear() {}
    // "Name{field: value, ...}" with secrets (tickets, passwords, device IDs) masked.
    virtual std::string ToLogString() const = 0;

    // Once: marks the object destroyed, clears it and returns it to its class's pool.
    void Destroy();
    // A packet of this message's ID with its fields written, not yet flushed.
    std::shared_ptr<Packet> BuildPacket() const;

    // The object of a class taken from its pool, every field at its zero value.
    template <class T>
    static std::shared_ptr<T> Create();
    static std::shared_ptr<PacketObject> Create(const PacketTypeInfo& type) { return type.create(); }
    // The message of a received frame, or nothing when no class is registered for its ID.
    static std::shared_ptr<PacketObject> Create(Packet& packet);
    // Keeps p (cleared) when it is live, else replaces it with a new object.
    template <class T>
    static void ReNew(std::shared_ptr<T>& p);
    template <class R>
    static void BackArray(const std::vector<std::shared_ptr<R>>& records);

    static void CollectAllRegisteredPackets();
    // The registry empty and uncollected again (the process reset).
    static void ForgetRegisteredPackets();
    static const PacketTypeInfo* GetDefinedPacketType(uint16_t id) { return PacketRegistry::Global().Find(id); }
    static std::string_view GetDefinedPacketName(uint16_t id) { return PacketRegistry::Global().NameOf(id); }

    bool destroyed = false;
    bool dontDestroyOnSend = false;
    bool dontDestroyOnRecv = false;

protected:
    PacketObject(uint16_t id, uint8_t group, std::string_view name, core::TypeKey hash)
        : m_id(id), m_group(group), m_name(name), m_hash(hash) {}
    PacketObject(const PacketObject&) = default;
    PacketObject& operator=(const PacketObject&) = default;

    virtual void ReturnToPool() = 0;
    virtual void ZeroFields() = 0;

private:
    uint16_t m_id;
    uint8_t m_group;
    std::string_view m_name;
    core::TypeKey m_hash;
};

// Per-class rules a catalogue helper may add beside the derived ones (specialise it in the
// group's Helpers.h and list that header in AllHelpers.inc).
template <class T>
struct PacketTraits {
    static void AfterClear(T&) {}
    static void AfterCopy(const T& /*source*/, T& /*copy*/) {}
};

// Field names whose values are never written to a log line.
bool IsSecretFieldName(std::string_view name);

// The typed layer between PacketObject and each message or record class T.
template <class T>
class PacketObjectOf : public PacketObject {
public:
    PacketObjectOf();

    void ReadFromPacket(Packet& packet) override;
    void WriteToPacket(Packet& packet) const override;
    void Clear() override;
    std::string ToLogString() const override;

    // Makes dst a deep copy of this object (reusing dst when it is live).
    virtual void CopyTo(std::shared_ptr<T>& dst) const;
    // The same into an object the caller holds; nothing without one.
    void CopyInto(const std::shared_ptr<T>& dst) const {
        if (!dst) return;
        std::shared_ptr<T> target = dst;
        CopyTo(target);
    }
    std::shared_ptr<T> Clone() const {
        std::shared_ptr<T> copy;
        CopyTo(copy);
        return copy;
    }

    static core::ThreadSafePool<T>& pool();
    // An object from the pool, every field at its zero value (PacketObject::Create<T>), and
    // the same as the base class (the registry's factory).
    static std::shared_ptr<T> Make();
    static std::shared_ptr<PacketObject> MakeBase();
    // The fewest bytes one object takes on the wire (every array empty, every record absent).
    static std::size_t MinWireSize();

protected:
    void ReturnToPool() override;
    void ZeroFields() override;

private:
    T& self() { return static_cast<T&>(*this); }
    const T& self() const { return static_cast<const T&>(*this); }
};

// Makes tar a deep copy of the record array arr: tar's old elements are destroyed first.
template <class R>
void CopyArray(const std::vector<std::shared_ptr<R>>& arr, std::vector<std::shared_ptr<R>>& tar);

// ---- field kinds ----------------------------------------------------------------------

namespace detail {

template <class T> struct RecordOf { using type = void; };
template <class R> struct RecordOf<std::shared_ptr<R>> { using type = R; };
template <class T> struct RecordArrayOf { using type = void; };
template <class R> struct RecordArrayOf<std::vector<std::shared_ptr<R>>> { using type = R; };

template <class T>
inline constexpr bool kIsRecord = std::is_base_of_v<PacketObject, typename RecordOf<T>::type>;
template <class T>
inline constexpr bool kIsRecordArray = std::is_base_of_v<PacketObject, typename RecordArrayOf<T>::type>;

template <class T> inline constexpr bool kAlwaysFalse = false;

struct ReadVisitor {
    Packet& p;
    template <class F>
    void operator()(std::string_view, F& f, unsigned = 0) {
        if constexpr (std::is_same_v<F, bool>) f = p.ReadBoolean();
        else if constexpr (std::is_same_v<F, uint8_t>) f = p.ReadByte();
        else if constexpr (std::is_same_v<F, int8_t>) f = p.ReadSByte();
        else if constexpr (ByteConverter::WireNumber<F>) f = p.ReadNumber<F>();
        else if constexpr (std::is_same_v<F, std::string>) f = p.ReadString();
        else if constexpr (std::is_same_v<F, std::vector<bool>>) f = p.ReadBooleanArray();
        else if constexpr (std::is_same_v<F, std::vector<uint8_t>>) f = p.ReadByteArray();
        else if constexpr (std::is_same_v<F, std::vector<int8_t>>) f = p.ReadSByteArray();
        else if constexpr (std::is_same_v<F, std::vector<std::string>>) f = p.ReadStringArray();
        else if constexpr (kIsRecord<F>) f = p.ReadPacketObject<typename RecordOf<F>::type>(true);
        else if constexpr (kIsRecordArray<F>) f = p.ReadPacketObjectArray<typename RecordArrayOf<F>::type>();
        else if constexpr (core::kIsVector<F>) f = p.ReadNumberArray<typename F::value_type>();
        else static_assert(kAlwaysFalse<F>, "field type has no wire form");
    }
};

struct WriteVisitor {
    Packet& p;
    template <class F>
    void operator()(std::string_view, const F& f, unsigned = 0) {
        p.Write(f);
    }
};

struct ClearVisitor {
    template <class F>
    void operator()(std::string_view, F& f, unsigned = 0) {
        if constexpr (kIsRecordArray<F>) {
            PacketObject::BackArray(f);
            F().swap(f);
        } else if constexpr (kIsRecord<F>) {
            f.reset();
        } else if constexpr (core::kIsVector<F>) {
            F().swap(f);
        }
    }
};

struct ZeroVisitor {
    template <class F>
    void operator()(std::string_view, F& f, unsigned = 0) {
        if constexpr (kIsRecord<F>) f.reset();
        else if constexpr (core::kIsVector<F> || std::is_same_v<F, std::string>) f.clear();
        else f = F{};
    }
};

// Walks the destination's fields and finds the source's field of each at the same offset.
struct CopyVisitor {
    const char* src;
    char* dst;
    template <class F>
    void operator()(std::string_view, F& to, unsigned = 0) {
        const F& from = *reinterpret_cast<const F*>(src + (reinterpret_cast<char*>(&to) - dst));
        if constexpr (kIsRecordArray<F>) {
            CopyArray(from, to);
        } else if constexpr (kIsRecord<F>) {
            if (from) from->CopyTo(to);
            else to.reset();
        } else {
            to = from;
        }
    }
};

struct MinSizeVisitor {
    std::size_t size = 0;
    template <class F>
    void operator()(std::string_view, F&, unsigned = 0) {
        if constexpr (core::kIsVector<F>) size += 2;
        else if constexpr (kIsRecord<F> || std::is_same_v<F, std::string>) size += 1;
        else size += sizeof(F);
    }
};

void AppendLogValue(std::string& out, bool v);
void AppendLogValue(std::string& out, int64_t v);
void AppendLogValue(std::string& out, uint64_t v);
void AppendLogValue(std::string& out, double v);
void AppendLogValue(std::string& out, std::string_view v);

struct LogVisitor {
    std::string& out;
    bool first = true;
    static constexpr std::size_t kMaxElements = 32;

    template <class F>
    static void Value(std::string& out, const F& f) {
        if constexpr (std::is_same_v<F, bool>) AppendLogValue(out, f);
        else if constexpr (std::is_floating_point_v<F>) AppendLogValue(out, static_cast<double>(f));
        else if constexpr (std::is_signed_v<F> && std::is_integral_v<F>) AppendLogValue(out, static_cast<int64_t>(f));
        else if constexpr (std::is_integral_v<F>) AppendLogValue(out, static_cast<uint64_t>(f));
        else if constexpr (std::is_same_v<F, std::string>) AppendLogValue(out, std::string_view(f));
        else if constexpr (kIsRecord<F>) out += f ? f->ToLogString() : std::string("null");
        else if constexpr (core::kIsVector<F>) {
            out += '[';
            std::size_t i = 0;
            for (const auto& e : f) {
                if (i) out += ", ";
                if (i == kMaxElements) {
                    out += "... " + std::to_string(f.size()) + " in all";
                    break;
                }
                if constexpr (std::is_same_v<F, std::vector<bool>>) AppendLogValue(out, static_cast<bool>(e));
                else if constexpr (kIsRecordArray<F>) out += e ? e->ToLogString() : std::string("null");
                else Value(out, e);
                ++i;
            }
            out += ']';
        }
    }

    template <class F>
    void operator()(std::string_view name, const F& f, unsigned = 0) {
        if (!first) out += ", ";
        first = false;
        out.append(name);
        out += ": ";
        if (IsSecretFieldName(name)) out += "***";
        else Value(out, f);
    }
};

}  // namespace detail

// ---- PacketObject templates --------------------------------------------------------

template <class T>
std::shared_ptr<T> PacketObject::Create() {
    return PacketObjectOf<T>::Make();
}

template <class T>
void PacketObject::ReNew(std::shared_ptr<T>& p) {
    if (core::IsLive(p)) p->Clear();
    else p = Create<T>();
}

template <class R>
void PacketObject::BackArray(const std::vector<std::shared_ptr<R>>& records) {
    for (const auto& record : records)
        if (record) record->Destroy();
}

template <class R>
void CopyArray(const std::vector<std::shared_ptr<R>>& arr, std::vector<std::shared_ptr<R>>& tar) {
    if (&arr == &tar) return;
    PacketObject::BackArray(tar);
    tar.resize(arr.size());
    for (std::size_t i = 0; i < arr.size(); ++i) tar[i] = arr[i] ? arr[i]->Clone() : nullptr;
}

// ---- Packet's record codec -------------------------------------------------------------

template <class R>
void Packet::Write(const std::shared_ptr<R>& record) {
    if (!record) {
        PutByte(0);
        return;
    }
    PutByte(1);
    record->WriteToPacket(*this);
}

template <class R>
void Packet::Write(const std::vector<std::shared_ptr<R>>& records) {
    const int32_t count = CheckArraySize(records.size());
    if (!CheckWrite()) return;
    PutByteUnchecked(static_cast<uint8_t>(count >> 8));
    PutByteUnchecked(static_cast<uint8_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const auto& record = records[static_cast<std::size_t>(i)];
        if (record) {
            record->WriteToPacket(*this);
        } else {
            // Every element of a record array is on the wire; a missing one goes as zeros.
            R empty;
            empty.WriteToPacket(*this);
        }
    }
}

template <class T>
std::shared_ptr<T> Packet::ReadPacketObject(bool checkMask) {
    if (checkMask && ReadByte() == 0) return nullptr;
    if (!Charge(sizeof(T))) return nullptr;
    std::shared_ptr<T> obj = PacketObject::Create<T>();
    obj->ReadFromPacket(*this);
    return obj;
}

template <class T>
std::vector<std::shared_ptr<T>> Packet::ReadPacketObjectArray() {
    const uint16_t count = ReadUInt16();
    std::vector<std::shared_ptr<T>> records;
    if (count == 0) return records;
    // A count that the bytes left cannot hold is a broken frame: read only what can be there.
    const std::size_t trusted = TrustedCount(count, PacketObjectOf<T>::MinWireSize());
    if (!Charge(trusted * sizeof(std::shared_ptr<T>))) return records;
    records.reserve(trusted);
    for (std::size_t i = 0; i < trusted && !overBudget(); ++i) records.push_back(ReadPacketObject<T>(false));
    return records;
}

// ---- PacketObjectOf<T> -------------------------------------------------------------------

template <class T>
PacketObjectOf<T>::PacketObjectOf() : PacketObject(T::kID, T::kGroup, T::kName, core::TypeKeyOf<T>()) {}

template <class T>
std::shared_ptr<T> PacketObjectOf<T>::Make() {
    std::shared_ptr<T> obj = pool().Pop();
    const bool reused = obj->destroyed;  // only pooled objects have been destroyed
    obj->destroyed = false;
    obj->dontDestroyOnSend = false;
    obj->dontDestroyOnRecv = false;
    // A reused object starts from zero too: nothing of its last conversation is sent again.
    if (reused) obj->ZeroFields();
    return obj;
}

template <class T>
std::shared_ptr<PacketObject> PacketObjectOf<T>::MakeBase() {
    return Make();
}

template <class T>
core::ThreadSafePool<T>& PacketObjectOf<T>::pool() {
    // Never destroyed: objects may come back from other statics' destructors at exit.
    static auto* instance = new core::ThreadSafePool<T>(MAX_POOL_SIZE);
    return *instance;
}

template <class T>
std::size_t PacketObjectOf<T>::MinWireSize() {
    static const std::size_t size = [] {
        detail::MinSizeVisitor v;
        T probe;
        core::VisitFields(probe, v);
        return v.size;
    }();
    return size;
}

template <class T>
void PacketObjectOf<T>::ReadFromPacket(Packet& packet) {
    detail::ReadVisitor v{packet};
    core::VisitFields(self(), v);
}

template <class T>
void PacketObjectOf<T>::WriteToPacket(Packet& packet) const {
    detail::WriteVisitor v{packet};
    core::VisitFields(self(), v);
}

template <class T>
void PacketObjectOf<T>::Clear() {
    detail::ClearVisitor v;
    core::VisitFields(self(), v);
    PacketTraits<T>::AfterClear(self());
}

template <class T>
std::string PacketObjectOf<T>::ToLogString() const {
    std::string out(T::kName);
    out += '{';
    detail::LogVisitor v{out};
    core::VisitFields(self(), v);
    out += '}';
    return out;
}

template <class T>
void PacketObjectOf<T>::CopyTo(std::shared_ptr<T>& dst) const {
    if (dst.get() == &self()) return;
    ReNew(dst);
    detail::CopyVisitor v{reinterpret_cast<const char*>(&self()), reinterpret_cast<char*>(dst.get())};
    core::VisitFields(*dst, v);
    PacketTraits<T>::AfterCopy(self(), *dst);
}

template <class T>
void PacketObjectOf<T>::ReturnToPool() {
    if (auto base = weak_from_this().lock()) pool().Back(std::static_pointer_cast<T>(std::move(base)));
}

template <class T>
void PacketObjectOf<T>::ZeroFields() {
    detail::ZeroVisitor v;
    core::VisitFields(self(), v);
}

// The registry entry of a class.
template <class T>
constexpr PacketTypeInfo MakePacketTypeInfo() {
    return PacketTypeInfo{T::kID, T::kGroup, T::kDirection, T::kName, &PacketObjectOf<T>::MakeBase, &typeid(T)};
}

}  // namespace net
