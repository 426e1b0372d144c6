#pragma once
// One frame of the game protocol being built (writing mode) or read (reading mode), with the
// big-endian field codec. Frame: 4-byte length (payload + 2), 2-byte message ID, payload.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "net/ByteConverter.h"
#include "core/Pool.h"

namespace net {

// Raw bytes grown with their contents kept. The writer stores whole numbers into them (an
// unaligned 16-, 32- or 64-bit store, a byte as an octet), not byte copies, so that the
// compiler may keep the writer's cursor in registers across a field list: a store through a
// character type could change anything, the cursor included.
class WireStore {
public:
    WireStore() = default;
    WireStore(const WireStore&) = delete;
    WireStore& operator=(const WireStore&) = delete;
    ~WireStore() { std::free(m_data); }

    uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    // At least n bytes (doubling), the bytes in use kept.
    void Reserve(std::size_t n);

    enum class Octet : uint8_t {};
    typedef uint16_t U16 __attribute__((aligned(1)));
    typedef uint32_t U32 __attribute__((aligned(1)));
    typedef uint64_t U64 __attribute__((aligned(1)));
    template <ByteConverter::WireNumber T>
    static void Put(uint8_t* at, T v) {
        if constexpr (std::is_same_v<T, bool>) {
            *reinterpret_cast<Octet*>(at) = Octet{static_cast<uint8_t>(v ? 1 : 0)};
        } else {
            const auto bits = ByteConverter::ToBigEndian(std::bit_cast<ByteConverter::BitsOf<T>>(v));
            if constexpr (sizeof(T) == 1) *reinterpret_cast<Octet*>(at) = Octet{bits};
            else if constexpr (sizeof(T) == 2) *reinterpret_cast<U16*>(at) = bits;
            else if constexpr (sizeof(T) == 4) *reinterpret_cast<U32*>(at) = bits;
            else *reinterpret_cast<U64*>(at) = bits;
        }
    }

private:
    uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};

class Packet : public std::enable_shared_from_this<Packet> {
public:
    static constexpr uint16_t maxID = 65535;
    static constexpr int32_t headerSize = 6;
    static constexpr int32_t maxSize = 16777216;  // largest frame, header included
    static constexpr int32_t maxArraySize = 65535;
    // What reading one frame may make (arrays, texts, records), in bytes: a short frame may name counts it does
    // not carry, and the reader keeps those counts with zeros.
    static constexpr int64_t defaultDecodeBudget = int64_t{64} << 20;

    // A pooled packet in writing mode for message `id`, with room for `capacity` bytes.
    static std::shared_ptr<Packet> Build(uint16_t id, int32_t capacity = 100);
    // A pooled packet in reading mode over `bytes`; the ID is the low 16 bits of `header`.
    static std::shared_ptr<Packet> Build(int64_t header, std::vector<uint8_t> bytes, bool bytesHasHeader);
    static core::ThreadSafePool<Packet>& pool();

    // Straight-line cursors over the frame, for a message's whole field list: the writer
    // writes at the write position and grows the store only when it runs out of room; the
    // reader reads at the read position and hands every read the frame cannot hold whole to
    // the checked readers below (same values, same log lines).
    class Writer;
    class Reader;

    // Whether a wire type is one of the 24 plain types of the codec (scalars, strings and
    // arrays of them).
    template <class T>
    static constexpr bool isSupportedType();

    virtual ~Packet() = default;

    virtual void Set(uint16_t id, int32_t capacity);
    virtual void Set(int64_t header, std::vector<uint8_t> bytes, bool bytesHasHeader);
    virtual void Clear();
    virtual void Reset();
    // Resets the packet and returns it to the pool; nothing when already destroyed.
    virtual void Destroy();

    uint16_t ID() const { return m_id; }
    bool writable() const { return m_writable; }
    bool readable() const { return m_readable; }
    bool destroyed() const { return m_destroyed; }
    bool pendingDestroy() const { return false; }
    int32_t size() const;
    int32_t dataSize() const;
    int64_t header() const { return (static_cast<int64_t>(dataSize()) + 2) << 16 | m_id; }
    int32_t readPos() const { return m_readPos; }
    void readPos(int32_t pos);
    int32_t writePos() const { return m_writePos; }
    void writePos(int32_t pos);
    // A copy of the gathered bytes (writing), the frame (reading), nothing when idle.
    std::vector<uint8_t> bytes() const;
    // The same bytes without a copy, valid until the packet changes.
    std::span<const uint8_t> data() const;
    // The read frame's bytes handed back (the packet keeps none, as after Reset), so that a reader reuses their
    // storage for its next frame.
    std::vector<uint8_t> TakeBytes() { return std::exchange(m_rbytes, {}); }

    // Puts the 6-byte header in front of the payload, once. The write store keeps room for
    // it in front, so the payload is not moved.
    void Flush();
    void WriteHeader();

    bool CheckWrite();
    int32_t CheckRead(int32_t count);
    static int32_t CheckArraySize(std::size_t count) {
        return count > static_cast<std::size_t>(maxArraySize) ? maxArraySize : static_cast<int32_t>(count);
    }

    // Raw writes at the write position (checked and unchecked forms).
    void PutByte(uint8_t b);
    void PutBytes(const uint8_t* bytes, std::size_t count);
    void PutByteUnchecked(uint8_t b) { PutBytesUnchecked(&b, 1); }
    void PutBytesUnchecked(const uint8_t* bytes, std::size_t count);
    // Opens `count` bytes at the write position, moves past them and returns where they start.
    uint8_t* OpenUnchecked(std::size_t count);

    // Writers, one per wire type.
    void Write(bool v) { PutByte(v ? 1 : 0); }
    void Write(uint8_t v) { PutByte(v); }
    void Write(int8_t v) { PutByte(static_cast<uint8_t>(v)); }
    void Write(int16_t v) { WriteNumber(v); }
    void Write(uint16_t v) { WriteNumber(v); }
    void Write(int32_t v) { WriteNumber(v); }
    void Write(uint32_t v) { WriteNumber(v); }
    void Write(int64_t v) { WriteNumber(v); }
    void Write(uint64_t v) { WriteNumber(v); }
    void Write(float v) { WriteNumber(v); }
    void Write(double v) { WriteNumber(v); }
    void Write(std::string_view text);
    void Write(const std::string& text) { Write(std::string_view(text)); }
    void Write(const char* text) { Write(text ? std::string_view(text) : std::string_view()); }
    void Write(const std::optional<std::string>& text) { Write(text ? std::string_view(*text) : std::string_view()); }
    void Write(const std::vector<bool>& values);
    void Write(const std::vector<uint8_t>& values) { WriteByteArray(values.data(), values.size()); }
    void Write(const std::vector<int8_t>& values) {
        WriteByteArray(reinterpret_cast<const uint8_t*>(values.data()), values.size());
    }
    template <ByteConverter::WireNumber T>
        requires(sizeof(T) > 1)
    void Write(const std::vector<T>& values);
    void Write(const std::vector<std::string>& values);
    // A nested record (presence byte, then its fields) and a record array (count, records);
    // defined with the message base.
    template <class R>
    void Write(const std::shared_ptr<R>& record);
    template <class R>
    void Write(const std::vector<std::shared_ptr<R>>& records);

    // Readers, one per wire type.
    bool ReadBoolean() { return ReadByte() == 1; }
    uint8_t ReadByte();
    int8_t ReadSByte() { return static_cast<int8_t>(ReadByte()); }
    int16_t ReadInt16() { return ReadNumber<int16_t>(); }
    uint16_t ReadUInt16() { return ReadNumber<uint16_t>(); }
    int32_t ReadInt32() { return ReadNumber<int32_t>(); }
    uint32_t ReadUInt32() { return ReadNumber<uint32_t>(); }
    int64_t ReadInt64() { return ReadNumber<int64_t>(); }
    uint64_t ReadUInt64() { return ReadNumber<uint64_t>(); }
    float ReadSingle() { return ReadNumber<float>(); }
    double ReadDouble() { return ReadNumber<double>(); }
    std::string ReadString();
    std::vector<bool> ReadBooleanArray();
    std::vector<uint8_t> ReadByteArray();
    std::vector<int8_t> ReadSByteArray();
    std::vector<int16_t> ReadInt16Array() { return ReadNumberArray<int16_t>(); }
    std::vector<uint16_t> ReadUInt16Array() { return ReadNumberArray<uint16_t>(); }
    std::vector<int32_t> ReadInt32Array() { return ReadNumberArray<int32_t>(); }
    std::vector<uint32_t> ReadUInt32Array() { return ReadNumberArray<uint32_t>(); }
    std::vector<int64_t> ReadInt64Array() { return ReadNumberArray<int64_t>(); }
    std::vector<uint64_t> ReadUInt64Array() { return ReadNumberArray<uint64_t>(); }
    std::vector<float> ReadSingleArray() { return ReadNumberArray<float>(); }
    std::vector<double> ReadDoubleArray() { return ReadNumberArray<double>(); }
    std::vector<std::string> ReadStringArray();
    // A nested record (with checkMask: nothing when the presence byte is 0) and a record
    // array; defined with the message base.
    template <class T>
    std::shared_ptr<T> ReadPacketObject(bool checkMask);
    template <class T>
    std::vector<std::shared_ptr<T>> ReadPacketObjectArray();

    // Decoding stays within the budget: once what it has made would pass it, the packet is over budget, reading
    // makes nothing more (every later value reads as zero or empty) and the message is not to be used.
    // Set back to defaultDecodeBudget whenever the packet is set.
    void decodeBudget(int64_t bytes) { m_decodeBudget = bytes; }
    int64_t decodedBytes() const { return m_decoded; }
    bool overBudget() const { return m_overBudget; }
    // Counts `bytes` about to be made; false (and over budget) when they would pass the budget.
    bool Charge(std::size_t bytes) {
        if (m_overBudget || static_cast<int64_t>(bytes) > m_decodeBudget - m_decoded) return Refuse();
        m_decoded += static_cast<int64_t>(bytes);
        return true;
    }

    uint8_t Peek() const;
    std::vector<uint8_t> ReadUntil(uint8_t v, bool withEnd);

    template <ByteConverter::WireNumber T>
    T ReadNumber();
    template <ByteConverter::WireNumber T>
    std::vector<T> ReadNumberArray() {
        return ReadNumberElements<T>(ReadUInt16());
    }

private:
    template <ByteConverter::WireNumber T>
    void WriteNumber(T v) {
        uint8_t buf[sizeof(T)];
        ByteConverter::Store(buf, v);
        PutBytes(buf, sizeof(T));
    }
    void WriteByteArray(const uint8_t* values, std::size_t count);
    void WriteTextUnchecked(std::string_view text);
    int32_t BytesLeft() const;
    void ResetBudget();
    // Over budget from now on: the rest of the frame reads as nothing. Always false.
    bool Refuse();
    // The elements of an array whose count was read already.
    template <ByteConverter::WireNumber T>
    std::vector<T> ReadNumberElements(uint16_t count);
    std::vector<bool> ReadBooleanElements(uint16_t count);
    std::vector<uint8_t> ReadByteElements(uint16_t count);

    // The write store: m_wstore[0, m_wend) is in use; the payload starts after the header's
    // room, which holds the header once flushed. m_wstore's size is its capacity.
    std::size_t WriteBase() const { return m_flushed ? 0 : static_cast<std::size_t>(headerSize); }
    // n bytes of room at the write position (appended, or opened before the byte there);
    // the position moves past them.
    uint8_t* Room(std::size_t n);
    void Reserve(std::size_t total);

    uint16_t m_id = 0;
    bool m_writable = false;
    bool m_readable = false;
    bool m_destroyed = false;
    bool m_flushed = false;
    bool m_overBudget = false;
    int64_t m_decoded = 0;
    int64_t m_decodeBudget = defaultDecodeBudget;
    int32_t m_readPos = 0;
    int32_t m_writePos = 0;
    std::size_t m_wend = headerSize;
    WireStore m_wstore;
    std::vector<uint8_t> m_rbytes;
};

class Packet::Writer {
public:
    // Room for exactly `size` bytes at the packet's write position (the packet must be
    // writable); the caller writes exactly that many.
    Writer(Packet& packet, std::size_t size);
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    // Hands the written bytes to the packet and moves its write position past them.
    void Finish();

    uint8_t* Take(std::size_t n) {
        uint8_t* at = m_cur;
        m_cur += n;
        return at;
    }
    void Byte(uint8_t b) { WireStore::Put(Take(1), b); }
    template <ByteConverter::WireNumber T>
    void Number(T v) {
        WireStore::Put(Take(sizeof(T)), v);
    }
    // The count of an array, cut at maxArraySize; returns the count written.
    std::size_t Count(std::size_t count);
    void Text(std::string_view text);
    void Bytes(const uint8_t* values, std::size_t count);
    void Booleans(const std::vector<bool>& values);
    void Texts(const std::vector<std::string>& values);
    template <ByteConverter::WireNumber T>
    void Numbers(const std::vector<T>& values);

    // The bytes each of these takes.
    static std::size_t TextSize(std::string_view text) {
        return text.size() + (text.empty() || text.back() != '\0' ? 1 : 0);
    }
    static std::size_t TextsSize(const std::vector<std::string>& values);

private:
    Packet& m_packet;
    uint8_t* m_cur = nullptr;
    uint8_t* m_end = nullptr;
    std::vector<uint8_t> m_tail;  // the bytes after an inner write position, put back by Finish
};

class Packet::Reader {
public:
    // Starts at the packet's read position; reads nothing (through the checked readers) when
    // the packet is not readable.
    explicit Reader(Packet& packet) : m_packet(packet) {
        m_room = packet.m_overBudget ? -1 : packet.m_decodeBudget - packet.m_decoded;
        if (!packet.m_readable) return;
        const std::size_t size = packet.m_rbytes.size();
        m_begin = packet.m_rbytes.data();
        m_cur = m_begin + std::min<std::size_t>(static_cast<std::size_t>(std::max(packet.m_readPos, 0)), size);
        m_end = m_begin + size;
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    // Moves the packet's read position to where the reader stopped.
    void Finish() { Sync(); }

    std::size_t Left() const { return static_cast<std::size_t>(m_end - m_cur); }
    // The packet's decode budget (see Charge), kept here while the reader reads; once it is
    // spent the rest of the frame reads as nothing.
    bool Charge(std::size_t bytes) {
        if (static_cast<int64_t>(bytes) > m_room) return Refuse();
        m_room -= static_cast<int64_t>(bytes);
        return true;
    }
    bool overBudget() const { return m_room < 0; }
    uint8_t Byte() { return m_cur < m_end ? *m_cur++ : 0; }
    template <ByteConverter::WireNumber T>
    T Number() {
        if (Left() < sizeof(T)) return Checked<T>();
        const T v = ByteConverter::Load<T>(m_cur);
        m_cur += sizeof(T);
        return v;
    }
    // In place, so that a text or array keeps the storage it has.
    void Text(std::string& out);
    void Texts(std::vector<std::string>& out);
    void Booleans(std::vector<bool>& out);
    void Bytes(std::vector<uint8_t>& out);
    void SBytes(std::vector<int8_t>& out);
    template <ByteConverter::WireNumber T>
    void Numbers(std::vector<T>& out) {
        // The usual case inline: the frame holds the whole array, the budget allows it and the
        // array has the storage already.
        if (Left() >= 2) {
            const std::size_t count = ByteConverter::Load<uint16_t>(m_cur);
            const std::size_t bytes = count * sizeof(T);
            if (count != 0 && count <= out.capacity() && bytes <= Left() - 2 && static_cast<int64_t>(bytes) <= m_room) {
                m_room -= static_cast<int64_t>(bytes);
                const uint8_t* at = m_cur + 2;
                m_cur = at + bytes;
                out.clear();
                for (std::size_t i = 0; i < count; ++i) out.push_back(ByteConverter::Load<T>(at + i * sizeof(T)));
                return;
            }
        }
        AnyNumbers(out);
    }

protected:
    // The cursor itself, for a reader of fields the frame is known to hold.
    const uint8_t*& cursor() { return m_cur; }

private:
    template <ByteConverter::WireNumber T>
    void AnyNumbers(std::vector<T>& out);
    template <ByteConverter::WireNumber T>
    T Checked();
    // Reads by the checked readers from the packet's position (the frame is short of what the
    // reader needs).
    template <class Read>
    [[gnu::noinline]] void Short(Read&& read);
    [[gnu::noinline]] bool Refuse();
    // The packet's read position and budget from the reader's, and back.
    void Sync() {
        if (m_begin) m_packet.m_readPos = static_cast<int32_t>(m_cur - m_begin);
        if (m_room >= 0) m_packet.m_decoded = m_packet.m_decodeBudget - m_room;
    }
    void Resync() {
        if (m_begin) m_cur = m_begin + m_packet.m_readPos;
        m_room = m_packet.m_overBudget ? -1 : m_packet.m_decodeBudget - m_packet.m_decoded;
    }

    Packet& m_packet;
    const uint8_t* m_begin = nullptr;
    const uint8_t* m_cur = nullptr;
    const uint8_t* m_end = nullptr;
    int64_t m_room = -1;  // what the budget has left, -1 once it is spent
};

// Valid UTF-8 of the bytes: invalid sequences become U+FFFD.
std::string DecodeUtf8(const uint8_t* bytes, std::size_t count);

namespace detail {
template <class T>
inline constexpr bool kIsWireScalar =
    std::is_same_v<T, bool> || std::is_same_v<T, uint8_t> || std::is_same_v<T, int8_t> || std::is_same_v<T, int16_t> ||
    std::is_same_v<T, uint16_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
    std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, double> || std::is_same_v<T, std::string>;
template <class T>
struct IsWireType : std::bool_constant<kIsWireScalar<T>> {};
template <class T>
struct IsWireType<std::vector<T>> : std::bool_constant<kIsWireScalar<T>> {};
}  // namespace detail

template <class T>
constexpr bool Packet::isSupportedType() {
    return detail::IsWireType<std::remove_cv_t<T>>::value;
}

template <ByteConverter::WireNumber T>
    requires(sizeof(T) > 1)
void Packet::Write(const std::vector<T>& values) {
    if (!CheckWrite()) return;
    Writer w(*this, 2 + static_cast<std::size_t>(CheckArraySize(values.size())) * sizeof(T));
    w.Numbers(values);
    w.Finish();
}

template <ByteConverter::WireNumber T>
T Packet::ReadNumber() {
    const int32_t n = CheckRead(static_cast<int32_t>(sizeof(T)));
    T value{};
    if (n == static_cast<int32_t>(sizeof(T))) value = ByteConverter::Load<T>(m_rbytes.data() + m_readPos);
    m_readPos += n;
    return value;
}

// The array forms are compiled once, in Packet.cpp, for every wire number type.
#define NET_PACKET_NUMBER_TYPES_(X) \
    X(int16_t) X(uint16_t) X(int32_t) X(uint32_t) X(int64_t) X(uint64_t) X(float) X(double)
#define NET_PACKET_EXTERN_(T)                                               \
    extern template std::vector<T> Packet::ReadNumberElements<T>(uint16_t); \
    extern template void Packet::Writer::Numbers<T>(const std::vector<T>&); \
    extern template void Packet::Reader::AnyNumbers<T>(std::vector<T>&);    \
    extern template T Packet::Reader::Checked<T>();
NET_PACKET_NUMBER_TYPES_(NET_PACKET_EXTERN_)
#undef NET_PACKET_EXTERN_

}  // namespace net
