#pragma once
// One frame of the game protocol being built (writing mode) or read (reading mode), with the
// big-endian field codec. Frame: 4-byte length (payload + 2), 2-byte message ID, payload.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/ByteConverter.h"
#include "core/Pool.h"

namespace net {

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
    // The byte store of the current mode, without a copy.
    const std::vector<uint8_t>& data() const { return m_writable ? m_wbytes : m_rbytes; }

    // Puts the 6-byte header in front of the payload, once.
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
    bool Charge(std::size_t bytes);

    uint8_t Peek() const;
    std::vector<uint8_t> ReadUntil(uint8_t v, bool withEnd);

    template <ByteConverter::WireNumber T>
    T ReadNumber();
    template <ByteConverter::WireNumber T>
    std::vector<T> ReadNumberArray();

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
    // Where a record array stops trusting its count: the records that the bytes left can hold.
    std::size_t TrustedCount(std::size_t count, std::size_t minRecordSize) const;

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
    std::vector<uint8_t> m_wbytes;
    std::vector<uint8_t> m_rbytes;
};

// Valid UTF-8 of the bytes: invalid sequences become U+FFFD.
std::string DecodeUtf8(const uint8_t* bytes, std::size_t count);

namespace detail {
template <class T>
inline constexpr bool kIsWireScalar =
    std::is_same_v<T, bool> || std::is_same_v<T, uint8_t> || std::is_same_v<T, int8_t> ||
    std::is_same_v<T, int16_t> || std::is_same_v<T, uint16_t> || std::is_same_v<T, int32_t> ||
    std::is_same_v<T, uint32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string>;
template <class T> struct IsWireType : std::bool_constant<kIsWireScalar<T>> {};
template <class T> struct IsWireType<std::vector<T>> : std::bool_constant<kIsWireScalar<T>> {};
}  // namespace detail

template <class T>
constexpr bool Packet::isSupportedType() {
    return detail::IsWireType<std::remove_cv_t<T>>::value;
}

template <ByteConverter::WireNumber T>
    requires(sizeof(T) > 1)
void Packet::Write(const std::vector<T>& values) {
    const int32_t count = CheckArraySize(values.size());
    if (!CheckWrite()) return;
    // One opening for the count and all elements, each stored in place.
    uint8_t* at = OpenUnchecked(2 + static_cast<std::size_t>(count) * sizeof(T));
    ByteConverter::Store(at, static_cast<uint16_t>(count));
    at += 2;
    for (int32_t i = 0; i < count; ++i, at += sizeof(T)) ByteConverter::Store(at, values[static_cast<std::size_t>(i)]);
}

template <ByteConverter::WireNumber T>
T Packet::ReadNumber() {
    const int32_t n = CheckRead(static_cast<int32_t>(sizeof(T)));
    T value{};
    if (n == static_cast<int32_t>(sizeof(T))) value = ByteConverter::Load<T>(m_rbytes.data() + m_readPos);
    m_readPos += n;
    return value;
}

template <ByteConverter::WireNumber T>
std::vector<T> Packet::ReadNumberArray() {
    const uint16_t count = ReadUInt16();
    std::vector<T> values;
    if (count == 0 || !Charge(count * sizeof(T))) return values;
    const int32_t width = static_cast<int32_t>(sizeof(T));
    const int32_t k = CheckRead(count * width);
    values.resize(count);
    const int32_t decoded = k / width;
    const uint8_t* at = m_rbytes.data() + m_readPos;
    for (int32_t i = 0; i < decoded; ++i) values[static_cast<std::size_t>(i)] = ByteConverter::Load<T>(at + i * width);
    m_readPos = decoded < count ? size() : m_readPos + k;
    return values;
}

}  // namespace net
