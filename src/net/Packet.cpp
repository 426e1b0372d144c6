#include "net/Packet.h"

#include <algorithm>

#include "net/NetLog.h"
#include "net/PacketRegistry.h"

namespace net {

core::ThreadSafePool<Packet>& Packet::pool() {
    // Never destroyed: packets may come back from other statics' destructors at exit.
    static auto* instance = new core::ThreadSafePool<Packet>(256);
    return *instance;
}

std::shared_ptr<Packet> Packet::Build(uint16_t id, int32_t capacity) {
    auto packet = pool().Pop();
    packet->Set(id, capacity);
    return packet;
}

std::shared_ptr<Packet> Packet::Build(int64_t header, std::vector<uint8_t> bytes, bool bytesHasHeader) {
    auto packet = pool().Pop();
    packet->Set(header, std::move(bytes), bytesHasHeader);
    return packet;
}

void Packet::Set(uint16_t id, int32_t capacity) {
    m_readPos = 0;
    m_writePos = 0;
    m_wbytes.clear();
    m_wbytes.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
    m_rbytes.clear();
    m_flushed = false;
    m_writable = true;
    m_readable = false;
    m_destroyed = false;
    m_id = id;
    ResetBudget();
}

void Packet::Set(int64_t header, std::vector<uint8_t> bytes, bool bytesHasHeader) {
    m_wbytes.clear();
    if (!bytesHasHeader) {
        m_rbytes = std::move(bytes);
        m_readPos = 0;
        m_flushed = false;
    } else if (bytes.size() >= static_cast<std::size_t>(headerSize)) {
        m_rbytes = std::move(bytes);
        m_readPos = headerSize;
        m_flushed = true;
    } else {
        LogError("Packet::Set: Invalid header length, required: " + std::to_string(headerSize) +
                 ", current: " + std::to_string(bytes.size()));
        m_rbytes.clear();
        m_readPos = 0;
        m_flushed = false;
    }
    m_writePos = 0;
    m_writable = false;
    m_readable = true;
    m_destroyed = false;
    m_id = static_cast<uint16_t>(header & 0xFFFF);
    ResetBudget();
}

void Packet::Clear() {
    m_readPos = 0;
    m_writePos = 0;
    m_flushed = false;
    if (m_writable) m_wbytes.clear();
    if (m_readable) std::fill(m_rbytes.begin(), m_rbytes.end(), uint8_t{0});
}

void Packet::Reset() {
    m_flushed = false;
    m_writable = false;
    m_readable = false;
    m_id = 0;
    m_readPos = 0;
    m_writePos = 0;
    // Keep the write store's capacity for the next frame built from the pool.
    m_wbytes.clear();
    std::vector<uint8_t>().swap(m_rbytes);
    m_destroyed = true;
    ResetBudget();
}

void Packet::ResetBudget() {
    m_overBudget = false;
    m_decoded = 0;
    m_decodeBudget = defaultDecodeBudget;
}

bool Packet::Charge(std::size_t bytes) {
    if (m_overBudget) return false;
    if (bytes > static_cast<std::size_t>(m_decodeBudget - m_decoded)) {
        m_overBudget = true;
        m_readPos = size();  // the rest of the frame reads as nothing
        return false;
    }
    m_decoded += static_cast<int64_t>(bytes);
    return true;
}

void Packet::Destroy() {
    if (m_destroyed) return;
    Reset();
    if (auto self = weak_from_this().lock()) pool().Back(std::move(self));
}

int32_t Packet::size() const {
    if (m_writable) return static_cast<int32_t>(m_wbytes.size());
    if (m_readable) return static_cast<int32_t>(m_rbytes.size());
    return 0;
}

int32_t Packet::dataSize() const {
    const int32_t s = size();
    return m_flushed && s > 0 ? s - headerSize : s;
}

void Packet::readPos(int32_t pos) {
    if (!m_readable) return;
    m_readPos = pos < 0 || pos >= size() ? size() : pos;
}

void Packet::writePos(int32_t pos) {
    if (!m_writable) return;
    m_writePos = pos < 0 || pos >= size() ? size() : pos;
}

std::vector<uint8_t> Packet::bytes() const {
    if (m_writable) return m_wbytes;
    if (m_readable) return m_rbytes;
    return {};
}

void Packet::Flush() {
    if (m_flushed) return;
    const int32_t remembered = m_writePos;
    m_writePos = 0;
    WriteHeader();
    m_writePos = remembered + headerSize;
    m_flushed = true;
}

void Packet::WriteHeader() {
    Write(static_cast<int32_t>(dataSize() + headerSize - 4));
    Write(m_id);
}

bool Packet::CheckWrite() {
    if (m_writable) return true;
    LogException("Net::Packet::CheckWrite: Packet not writable!! Packet: [ID: " + std::to_string(m_id) +
                 ", name: " + std::string(DefinedPacketName(m_id)) + "]");
    return false;
}

int32_t Packet::CheckRead(int32_t count) {
    if (m_readable) {
        if (static_cast<int64_t>(m_readPos) + count <= size()) return count;
        if (m_overBudget) return 0;  // refused already, with one line by its reader
        LogException("Net::Packet::CheckRead: Packet length too short!! Packet: [ID: " + std::to_string(m_id) +
                     ", name: " + std::string(DefinedPacketName(m_id)) + ", curSize: " + std::to_string(size()) +
                     ", readPos: " + std::to_string(m_readPos) + ", readCount: " + std::to_string(count) + "]");
        return std::max(size() - m_readPos, 0);
    }
    LogException("Net::Packet::CheckRead: Packet not readable!! Packet: [ID: " + std::to_string(m_id) + ", name: " +
                 std::string(DefinedPacketName(m_id)) + "], state: " + (m_destroyed ? "destroyed" : "normal"));
    return 0;
}

int32_t Packet::BytesLeft() const { return m_readable ? std::max(size() - m_readPos, 0) : 0; }

std::size_t Packet::TrustedCount(std::size_t count, std::size_t minRecordSize) const {
    const std::size_t left = static_cast<std::size_t>(BytesLeft());
    const std::size_t fits = minRecordSize == 0 ? left : left / minRecordSize;
    return std::min(count, fits);
}

void Packet::PutByte(uint8_t b) {
    if (CheckWrite()) PutBytesUnchecked(&b, 1);
}

void Packet::PutBytes(const uint8_t* bytes, std::size_t count) {
    if (CheckWrite()) PutBytesUnchecked(bytes, count);
}

void Packet::PutBytesUnchecked(const uint8_t* bytes, std::size_t count) {
    if (count == 0) return;
    if (m_writePos < 0 || m_writePos >= static_cast<int32_t>(m_wbytes.size())) {
        m_wbytes.insert(m_wbytes.end(), bytes, bytes + count);
        m_writePos = static_cast<int32_t>(m_wbytes.size());
    } else {
        m_wbytes.insert(m_wbytes.begin() + m_writePos, bytes, bytes + count);
        m_writePos += static_cast<int32_t>(count);
    }
}

uint8_t* Packet::OpenUnchecked(std::size_t count) {
    std::size_t at = m_wbytes.size();
    if (m_writePos < 0 || m_writePos >= static_cast<int32_t>(m_wbytes.size())) {
        m_wbytes.resize(at + count);
    } else {
        at = static_cast<std::size_t>(m_writePos);
        m_wbytes.insert(m_wbytes.begin() + m_writePos, count, uint8_t{0});
    }
    m_writePos = static_cast<int32_t>(at + count);
    return m_wbytes.data() + at;
}

void Packet::WriteTextUnchecked(std::string_view text) {
    PutBytesUnchecked(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // A text that already ends with U+0000 carries its own terminator.
    if (text.empty() || text.back() != '\0') PutByteUnchecked(0);
}

void Packet::Write(std::string_view text) {
    if (!CheckWrite()) return;
    WriteTextUnchecked(text);
}

void Packet::WriteByteArray(const uint8_t* values, std::size_t size) {
    const int32_t count = CheckArraySize(size);
    if (!CheckWrite()) return;
    PutByteUnchecked(static_cast<uint8_t>(count >> 8));
    PutByteUnchecked(static_cast<uint8_t>(count));
    PutBytesUnchecked(values, static_cast<std::size_t>(count));
}

void Packet::Write(const std::vector<bool>& values) {
    const int32_t count = CheckArraySize(values.size());
    if (!CheckWrite()) return;
    uint8_t* at = OpenUnchecked(2 + static_cast<std::size_t>(count));
    at[0] = static_cast<uint8_t>(count >> 8);
    at[1] = static_cast<uint8_t>(count);
    for (int32_t i = 0; i < count; ++i) at[2 + i] = values[static_cast<std::size_t>(i)] ? 1 : 0;
}

void Packet::Write(const std::vector<std::string>& values) {
    const int32_t count = CheckArraySize(values.size());
    if (!CheckWrite()) return;
    PutByteUnchecked(static_cast<uint8_t>(count >> 8));
    PutByteUnchecked(static_cast<uint8_t>(count));
    for (int32_t i = 0; i < count; ++i) WriteTextUnchecked(values[static_cast<std::size_t>(i)]);
}

uint8_t Packet::ReadByte() {
    if (!m_readable || m_readPos >= size() || m_readPos < 0) return 0;
    return m_rbytes[static_cast<std::size_t>(m_readPos++)];
}

uint8_t Packet::Peek() const {
    if (!m_readable || m_readPos >= size() || m_readPos < 0) return 0;
    return m_rbytes[static_cast<std::size_t>(m_readPos)];
}

std::vector<uint8_t> Packet::ReadUntil(uint8_t v, bool withEnd) {
    if (!m_readable) return {};
    const auto begin = m_rbytes.begin() + std::min<int32_t>(m_readPos, size());
    const auto found = std::find(begin, m_rbytes.end(), v);
    if (found == m_rbytes.end()) {
        std::vector<uint8_t> rest(begin, m_rbytes.end());
        m_readPos = size();
        return rest;
    }
    std::vector<uint8_t> out(begin, withEnd ? found + 1 : found);
    m_readPos = static_cast<int32_t>(found - m_rbytes.begin()) + 1;
    return out;
}

std::string Packet::ReadString() {
    if (!m_readable) return {};
    const int32_t start = std::min<int32_t>(m_readPos, size());
    const auto begin = m_rbytes.begin() + start;
    const auto found = std::find(begin, m_rbytes.end(), uint8_t{0});
    if (!Charge(static_cast<std::size_t>(found - begin))) return {};
    std::string text = DecodeUtf8(m_rbytes.data() + start, static_cast<std::size_t>(found - begin));
    m_readPos = found == m_rbytes.end() ? size() : static_cast<int32_t>(found - m_rbytes.begin()) + 1;
    return text;
}

std::vector<bool> Packet::ReadBooleanArray() {
    const uint16_t count = ReadUInt16();
    std::vector<bool> values;
    if (count == 0 || !Charge(count / 8 + 1)) return values;
    const int32_t k = CheckRead(count);
    values.resize(count);
    for (int32_t i = 0; i < k; ++i) values[static_cast<std::size_t>(i)] = m_rbytes[static_cast<std::size_t>(m_readPos + i)] == 1;
    m_readPos += k;
    return values;
}

std::vector<uint8_t> Packet::ReadByteArray() {
    const uint16_t count = ReadUInt16();
    std::vector<uint8_t> values;
    if (count == 0 || !Charge(count)) return values;
    const int32_t k = CheckRead(count);
    values.resize(count);
    std::copy_n(m_rbytes.begin() + m_readPos, k, values.begin());
    m_readPos += k;
    return values;
}

std::vector<int8_t> Packet::ReadSByteArray() {
    auto bytes = ReadByteArray();
    return std::vector<int8_t>(bytes.begin(), bytes.end());
}

std::vector<std::string> Packet::ReadStringArray() {
    const uint16_t count = ReadUInt16();
    std::vector<std::string> values;
    if (!Charge(count * sizeof(std::string))) return values;
    // Every text needs at least its terminator; the count alone is not trusted for allocation.
    values.reserve(std::min<std::size_t>(count, static_cast<std::size_t>(BytesLeft()) + 1));
    for (uint16_t i = 0; i < count && !m_overBudget; ++i) values.push_back(ReadString());
    return values;
}

std::string DecodeUtf8(const uint8_t* s, std::size_t n) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(n);
    std::size_t i = 0;
    while (i < n) {
        const uint8_t c = s[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        std::size_t len = 0;
        uint32_t cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
        std::size_t j = 1;
        if (len != 0) {
            for (; j < len && i + j < n && (s[i + j] & 0xC0) == 0x80; ++j) cp = (cp << 6) | (s[i + j] & 0x3F);
        }
        if (len == 0 || j < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += kReplacement;
            i += len == 0 ? 1 : j;  // a broken sequence is replaced once, as far as it went
            continue;
        }
        out.append(reinterpret_cast<const char*>(s + i), len);
        i += len;
    }
    return out;
}

}  // namespace net
