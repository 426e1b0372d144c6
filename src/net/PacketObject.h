#pragma once
// The base of every message and protocol record (PacketObject), the per-class pools, and the
// typed layer PacketObjectOf<T> whose codec, Clear, CopyTo, Clone and log text all come from T's one field
// list (`template <class V> void Fields(V& v)`, see core/Fields.h).
#include <cstdint>
#include <iterator>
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

namespace detail {
struct ReadVisitor;
struct WriteVisitor;
}  // namespace detail

class PacketObject : public std::enable_shared_from_this<PacketObject> {
public:
    static constexpr int32_t MAX_POOL_SIZE = 256;

    virtual ~PacketObject() = default;

    uint16_t packetID() const { return m_class->id; }
    uint8_t packetGroup() const { return m_class->group; }
    std::string_view packetName() const { return m_class->name; }
    core::TypeKey packetHash() const { return m_class->hash; }
    bool pendingDestroy() const { return false; }

    // The fields, read at the packet's read position or written at its write position, through
    // the cursors of the class's field list below.
    virtual void ReadFromPacket(Packet& packet);
    virtual void WriteToPacket(Packet& packet) const;
    // The same through a cursor the caller finishes (records nested in a message share the
    // message's cursor), and the bytes the fields take: with `refused`, the refusals of writing
    // them to that packet, one line per field write, instead.
    virtual void ReadWith(detail::ReadVisitor& reader) = 0;
    virtual void WriteWith(detail::WriteVisitor& writer) const = 0;
    virtual std::size_t Measure(Packet* refused) const = 0;
    std::size_t WireSize() const { return Measure(nullptr); }
    // Drops what the object refers to before it goes back to its pool: record arrays are
    // destroyed, nested records and primitive arrays let go (a nested record no one else holds
    // goes back to its pool), scalars and strings kept.
    virtual void Clear() {}
    // "Name{field: value, ...}" with secrets (tickets, passwords, device IDs) masked.
    virtual std::string ToLogString() const = 0;

    // Once: marks the object destroyed, clears it and returns it to its class's pool.
    void Destroy();
    // The same through the holder's own reference, which goes to the pool itself (no new
    // reference is taken, none dropped after): the holder is left empty.
    template <class T>
    static void Release(std::shared_ptr<T>& holder) {
        Release(std::shared_ptr<PacketObject>(std::move(holder)));
    }
    static void Release(std::shared_ptr<PacketObject>&& holder);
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
    // What every object of a class shares, held once per class rather than in every object
    // (a record array's records are many and small).
    struct Class {
        uint16_t id;
        uint8_t group;
        std::string_view name;
        core::TypeKey hash;
    };
    explicit PacketObject(const Class& type) : m_class(&type) {}
    PacketObject(const PacketObject&) = default;
    PacketObject& operator=(const PacketObject&) = default;

    virtual void ReturnToPool() = 0;
    virtual void ReturnToPool(std::shared_ptr<PacketObject>&& self) = 0;
    virtual void ZeroFields() = 0;

private:
    const Class* m_class;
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

    void ReadWith(detail::ReadVisitor& reader) override;
    void WriteWith(detail::WriteVisitor& writer) const override;
    std::size_t Measure(Packet* refused) const override;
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

    // The class's idle objects, held as the base so that every class shares the pool's code.
    static core::ThreadSafePool<PacketObject>& pool();
    // An object from the pool, every field at its zero value (PacketObject::Create<T>), and
    // the same as the base class (the registry's factory).
    static std::shared_ptr<T> Make(bool zeroed = true);
    static std::shared_ptr<PacketObject> MakeBase();
    static std::shared_ptr<PacketObject> MakeToRead();
    // The message of a received frame read over an object from the pool (the registry's decoder), its field list
    // reached without a virtual call.
    static std::shared_ptr<PacketObject> Decode(Packet& packet);
    // The fewest bytes one object takes on the wire (every array empty, every record absent).
    static std::size_t MinWireSize();

protected:
    void ReturnToPool() override;
    void ReturnToPool(std::shared_ptr<PacketObject>&& self) override { pool().Back(std::move(self)); }
    void ZeroFields() override;

private:
    static const Class& TypeOf();
    T& self() { return static_cast<T&>(*this); }
    const T& self() const { return static_cast<const T&>(*this); }
};

// Makes tar a deep copy of the record array arr: tar's old elements are destroyed first.
template <class R>
void CopyArray(const std::vector<std::shared_ptr<R>>& arr, std::vector<std::shared_ptr<R>>& tar);

// ---- field kinds ----------------------------------------------------------------------

namespace detail {

template <class T>
struct RecordOf {
    using type = void;
};
template <class R>
struct RecordOf<std::shared_ptr<R>> {
    using type = R;
};
template <class T>
struct RecordArrayOf {
    using type = void;
};
template <class R>
struct RecordArrayOf<std::vector<std::shared_ptr<R>>> {
    using type = R;
};

template <class T>
inline constexpr bool kIsRecord = std::is_base_of_v<PacketObject, typename RecordOf<T>::type>;
template <class T>
inline constexpr bool kIsRecordArray = std::is_base_of_v<PacketObject, typename RecordArrayOf<T>::type>;

template <class T>
inline constexpr bool kAlwaysFalse = false;

// n records from R's pool under one lock, appended to out, for reading over: their fields
// are left as they were, since the reader sets every one, and the caller marks each live
// (Revive) as it reads it. Free functions rather than members, so that only the record
// classes used in arrays have them compiled.
template <class T>
void TakeRecords(std::size_t n, std::vector<std::shared_ptr<T>>& out) {
    PacketObjectOf<T>::pool().PopInto(n, out);
}

inline void Revive(PacketObject& obj) {
    obj.destroyed = false;
    obj.dontDestroyOnSend = false;
    obj.dontDestroyOnRecv = false;
}

// Every field of the record back to its empty value, the list inlined: Clear, and each record of an array
// released at once.
template <class T>
void ClearRecord(T& record);
// The same with the list inlined into the caller's loop over an array.
template <class T>
[[gnu::flatten]] void ClearElement(T& record) {
    ClearRecord(record);
}

// Destroys the records from `first` on, returning them to their pool under one lock, and
// cuts the array there.
template <class T>
[[gnu::noinline]] void DestroyRecordsFrom(std::vector<std::shared_ptr<T>>& records, std::size_t first) {
    if constexpr (std::is_final_v<T>) {
        // The live records move up to `first`; a missing or destroyed one is not ours to return.
        std::size_t live = first;
        for (std::size_t i = first; i < records.size(); ++i) {
            auto& record = records[i];
            if (!record || record->destroyed) continue;
            record->destroyed = true;
            ClearElement(*record);
            if (live != i) records[live].swap(record);
            ++live;
        }
        records.resize(live);  // a whole array goes back as it is
        PacketObjectOf<T>::pool().BackMany(records, first, live);
    } else {
        // A subclass goes back to its own pool.
        for (std::size_t i = first; i < records.size(); ++i)
            if (records[i]) PacketObject::Release(records[i]);
    }
    records.resize(first);
}

template <class T>
void DestroyRecords(std::vector<std::shared_ptr<T>>& records) {
    DestroyRecordsFrom(records, 0);
}

// What an array keeps of its storage when its object is cleared for its pool.
inline constexpr std::size_t kKeptArrayBytes = 1024;

template <class V>
void ReleaseStorage(V& v) {
    if (v.capacity() * sizeof(typename V::value_type) > kKeptArrayBytes) V().swap(v);
    else v.clear();
}

template <class R>
void ReleaseRecords(std::vector<std::shared_ptr<R>>& records) {
    DestroyRecords(records);
    ReleaseStorage(records);
}

// A field of one fixed width on the wire.
template <class F>
inline constexpr bool kIsFixedWire = std::is_same_v<F, bool> || ByteConverter::WireNumber<F>;

// Reads the fixed-width fields at the head of a field list straight from the frame; from the
// first field of another kind on, every field goes through the checked cursor. With the list
// inlined, which fields are in the head is known when compiling.
template <class Cursor>
struct HeadReader {
    Cursor& reader;
    const uint8_t* at;
    bool head = true;

    template <class F>
    [[gnu::always_inline]] void operator()(std::string_view name, F& f, unsigned flags = 0) {
        if constexpr (kIsFixedWire<F>) {
            if (head) {
                if constexpr (std::is_same_v<F, bool>) f = *at == 1;  // a bool is true only for 1
                else f = ByteConverter::Load<F>(at);
                at += sizeof(F);
                return;
            }
        }
        Done();
        reader(name, f, flags);
    }
    void Done() {
        if (head) reader.cursor() = at;
        head = false;
    }
};

// The cursors walk a field list themselves, so that a field's read or write works on the
// cursor directly.
struct ReadVisitor : Packet::Reader {
    using Packet::Reader::cursor;
    using Packet::Reader::Reader;

    // A record of a final class is read without the virtual call, so that its fields inline.
    template <class R>
    void ReadInto(R& record) {
        if constexpr (std::is_final_v<R>) ReadFields(record);
        else record.ReadWith(*this);
    }
    // A frame that holds the fewest bytes of the list holds every fixed-width field before
    // its first text, array or record: those are read without a check each.
    template <class R>
    void ReadFields(R& record) {
        if (Left() < PacketObjectOf<R>::MinWireSize()) return core::VisitFields(record, *this);
        HeadReader<ReadVisitor> head{*this, cursor()};
        core::VisitFields(record, head);
        head.Done();
    }
    template <class F>
    void operator()(std::string_view, F& f, unsigned = 0) {
        if constexpr (std::is_same_v<F, bool>) f = Byte() == 1;
        else if constexpr (std::is_same_v<F, uint8_t>) f = Byte();
        else if constexpr (std::is_same_v<F, int8_t>) f = static_cast<int8_t>(Byte());
        else if constexpr (ByteConverter::WireNumber<F>) f = Number<F>();
        else if constexpr (std::is_same_v<F, std::string>) Text(f);
        else if constexpr (std::is_same_v<F, std::vector<bool>>) Booleans(f);
        else if constexpr (std::is_same_v<F, std::vector<uint8_t>>) Bytes(f);
        else if constexpr (std::is_same_v<F, std::vector<int8_t>>) SBytes(f);
        else if constexpr (std::is_same_v<F, std::vector<std::string>>) Texts(f);
        else if constexpr (kIsRecord<F>) ReadRecord(f);
        else if constexpr (kIsRecordArray<F>) ReadRecords(f);
        else if constexpr (core::kIsVector<F>) Numbers(f);
        else static_assert(kAlwaysFalse<F>, "field type has no wire form");
    }

    template <class R>
    void ReadRecord(std::shared_ptr<R>& f) {
        // Any presence byte but 0 is a record.
        if (Byte() == 0 || !Charge(sizeof(R))) {
            f = nullptr;
            return;
        }
        f = PacketObjectOf<R>::Make(false);  // reading sets every field
        ReadInto(*f);
    }

    // One record of an array, its field list inlined into the array's loop.
    template <class R>
    [[gnu::flatten]] void ReadElement(R& record) {
        ReadInto(record);
    }

    template <class R>
    void ReadRecords(std::vector<std::shared_ptr<R>>& f) {
        const uint16_t count = Number<uint16_t>();
        f.clear();
        if (count == 0) return;
        // A count that the bytes left cannot hold is a broken frame: read only what can be there.
        const std::size_t minSize = PacketObjectOf<R>::MinWireSize();
        const std::size_t fits = minSize == 0 ? Left() : Left() / minSize;
        const std::size_t trusted = std::min<std::size_t>(count, fits);
        if (!Charge(trusted * sizeof(std::shared_ptr<R>))) return;
        TakeRecords(trusted, f);
        std::size_t n = 0;  // the records the array keeps
        bool absent = false;
        for (; n < trusted && !overBudget(); ++n) {
            // Past the budget the array ends: with the record read partly, or an absent one
            // when the next could not be made at all.
            if (!Charge(sizeof(R))) {
                absent = true;
                ++n;
                break;
            }
            Revive(*f[n]);
            ReadElement(*f[n]);
        }
        if (n < trusted || absent) {
            // Cut short by the budget: the records taken for the rest go back.
            const std::size_t kept = absent ? n - 1 : n;
            for (std::size_t i = kept; i < f.size(); ++i) Revive(*f[i]);
            DestroyRecordsFrom(f, kept);
            if (absent) f.emplace_back();
        }
    }
};

struct WriteVisitor : Packet::Writer {
    using Packet::Writer::Writer;
    template <class F>
    void operator()(std::string_view, const F& f, unsigned = 0) {
        if constexpr (std::is_same_v<F, bool>) Byte(f ? 1 : 0);
        else if constexpr (std::is_same_v<F, uint8_t>) Byte(f);
        else if constexpr (std::is_same_v<F, int8_t>) Byte(static_cast<uint8_t>(f));
        else if constexpr (ByteConverter::WireNumber<F>) Number(f);
        else if constexpr (std::is_same_v<F, std::string>) Text(f);
        else if constexpr (std::is_same_v<F, std::vector<bool>>) Booleans(f);
        else if constexpr (std::is_same_v<F, std::vector<uint8_t>>) Bytes(f.data(), f.size());
        else if constexpr (std::is_same_v<F, std::vector<int8_t>>)
            Bytes(reinterpret_cast<const uint8_t*>(f.data()), f.size());
        else if constexpr (std::is_same_v<F, std::vector<std::string>>) Texts(f);
        else if constexpr (kIsRecord<F>) {
            Byte(f ? 1 : 0);
            if (f) f->WriteWith(*this);
        } else if constexpr (kIsRecordArray<F>) {
            const std::size_t n = Count(f.size());
            for (std::size_t i = 0; i < n; ++i) {
                if (f[i]) {
                    f[i]->WriteWith(*this);
                } else {
                    // Every element of a record array is on the wire; a missing one goes as zeros.
                    typename RecordArrayOf<F>::type empty;
                    empty.WriteWith(*this);
                }
            }
        } else if constexpr (core::kIsVector<F>) Numbers(f);
        else static_assert(kAlwaysFalse<F>, "field type has no wire form");
    }
};

// The exact bytes a field list takes, so that the writer needs no checks; with `refused` set,
// the refusals of writing it to a packet that is not writable, one line per field write instead.
struct SizeVisitor {
    std::size_t size = 0;
    Packet* refused = nullptr;
    template <class F>
    void operator()(std::string_view, const F& f, unsigned = 0) {
        using W = Packet::Writer;
        if (refused) {
            refused->CheckWrite();
            if constexpr (kIsRecord<F>) {
                if (f) f->WriteToPacket(*refused);
            }
            return;
        }
        if constexpr (ByteConverter::WireNumber<F>) size += sizeof(F);
        else if constexpr (std::is_same_v<F, std::string>) size += W::TextSize(f);
        else if constexpr (std::is_same_v<F, std::vector<std::string>>) size += W::TextsSize(f);
        else if constexpr (kIsRecord<F>) size += 1 + (f ? f->WireSize() : 0);
        else if constexpr (kIsRecordArray<F>) {
            using R = typename RecordArrayOf<F>::type;
            const std::size_t n = static_cast<std::size_t>(Packet::CheckArraySize(f.size()));
            size += 2;
            for (std::size_t i = 0; i < n; ++i) size += f[i] ? f[i]->WireSize() : PacketObjectOf<R>::MinWireSize();
        } else if constexpr (core::kIsVector<F>) {
            const std::size_t width = std::is_same_v<F, std::vector<bool>> ? 1 : sizeof(typename F::value_type);
            size += 2 + static_cast<std::size_t>(Packet::CheckArraySize(f.size())) * width;
        } else static_assert(kAlwaysFalse<F>, "field type has no wire form");
    }
};

struct ClearVisitor {
    template <class F>
    void operator()(std::string_view, F& f, unsigned = 0) {
        if constexpr (kIsRecordArray<F>) {
            ReleaseRecords(f);
        } else if constexpr (kIsRecord<F>) {
            // A record no one else holds goes back to its pool rather than to the heap.
            if (f && f.use_count() == 1) PacketObject::Release(f);
            else f.reset();
        } else if constexpr (core::kIsVector<F>) {
            ReleaseStorage(f);
        }
    }
};

// What an object of T with every field at its zero value takes.
template <class T>
[[gnu::noinline]] std::size_t MeasureMinWireSize() {
    T probe;
    return probe.WireSize();
}

template <class T>
void ClearRecord(T& record) {
    ClearVisitor clear;
    core::VisitFields(record, clear);
    PacketTraits<T>::AfterClear(record);
}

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
    detail::DestroyRecords(tar);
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
    if (!CheckWrite()) return;
    detail::SizeVisitor size;
    size("", records);
    detail::WriteVisitor writer(*this, size.size);
    writer("", records);
    writer.Finish();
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
    std::vector<std::shared_ptr<T>> records;
    detail::ReadVisitor reader(*this);
    reader.ReadRecords(records);
    reader.Finish();
    return records;
}

// ---- PacketObjectOf<T> -------------------------------------------------------------------

template <class T>
PacketObjectOf<T>::PacketObjectOf() : PacketObject(TypeOf()) {}

template <class T>
const PacketObject::Class& PacketObjectOf<T>::TypeOf() {
    static const Class type{T::kID, T::kGroup, T::kName, core::TypeKeyOf<T>()};
    return type;
}

template <class T>
std::shared_ptr<T> PacketObjectOf<T>::Make(bool zeroed) {
    std::shared_ptr<T> obj = std::static_pointer_cast<T>(pool().Pop());
    const bool reused = obj->destroyed;  // only pooled objects have been destroyed
    detail::Revive(*obj);
    // A reused object starts from zero too: nothing of its last conversation is sent again.
    if (reused && zeroed) obj->ZeroFields();
    return obj;
}

template <class T>
std::shared_ptr<PacketObject> PacketObjectOf<T>::MakeBase() {
    return Make();
}

template <class T>
std::shared_ptr<PacketObject> PacketObjectOf<T>::MakeToRead() {
    return Make(false);
}

template <class T>
std::shared_ptr<PacketObject> PacketObjectOf<T>::Decode(Packet& packet) {
    std::shared_ptr<T> obj = Make(false);
    detail::ReadVisitor reader(packet);
    reader.ReadInto(*obj);
    reader.Finish();
    return obj;
}

template <class T>
core::ThreadSafePool<PacketObject>& PacketObjectOf<T>::pool() {
    // Never destroyed: objects may come back from other statics' destructors at exit.
    static auto* instance = new core::ThreadSafePool<PacketObject>(MAX_POOL_SIZE, [] {
        return std::shared_ptr<PacketObject>(std::make_shared<T>());
    });
    return *instance;
}

template <class T>
std::size_t PacketObjectOf<T>::MinWireSize() {
    // Measured once, out of line, so that the reader's check of it inlines.
    static const std::size_t size = detail::MeasureMinWireSize<T>();
    return size;
}

template <class T>
std::size_t PacketObjectOf<T>::Measure(Packet* refused) const {
    detail::SizeVisitor v{0, refused};
    core::VisitFields(self(), v);
    return v.size;
}

template <class T>
void PacketObjectOf<T>::ReadWith(detail::ReadVisitor& reader) {
    reader.ReadFields(self());
}

template <class T>
void PacketObjectOf<T>::WriteWith(detail::WriteVisitor& writer) const {
    core::VisitFields(self(), writer);
}

template <class T>
void PacketObjectOf<T>::Clear() {
    detail::ClearRecord(self());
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
    // Only an object a shared pointer holds goes back; one on the stack just ends.
    std::shared_ptr<PacketObject> self;
    try {
        self = shared_from_this();
    } catch (const std::bad_weak_ptr&) {
        return;
    }
    pool().Back(std::move(self));
}

template <class T>
void PacketObjectOf<T>::ZeroFields() {
    detail::ZeroVisitor v;
    core::VisitFields(self(), v);
}

// The registry entry of a class.
template <class T>
constexpr PacketTypeInfo MakePacketTypeInfo() {
    return PacketTypeInfo{T::kID,
                          T::kGroup,
                          T::kDirection,
                          T::kName,
                          &PacketObjectOf<T>::MakeBase,
                          &typeid(T),
                          &PacketObjectOf<T>::MakeToRead,
                          &PacketObjectOf<T>::Decode};
}

}  // namespace net
