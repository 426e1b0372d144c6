/*
 * Builds outgoing frames and decodes incoming ones, with packets recycled through a pool. Set
 * makes a packet either writable or readable, and the accessors and checks branch on that mode.
 * Outgoing payload is laid down behind headerSize free bytes, which Flush fills with the length
 * and the ID, so Flush has to come after the payload. Incoming bytes are read from a position that
 * moves forward, and decoding is charged against a budget; when that runs out, Refuse skips the
 * rest of the frame. Writer and Reader do the same work through raw cursors into the packet's
 * bytes.
 */
#include "net/Packet.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <iterator>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Makes the packet writable, with the payload starting at headerSize. A negative capacity counts
// as 0, and capacity is just a first reservation, as Room grows the store when needed.
void Packet::Set(uint16_t id, int32_t capacity) {
    m_readPos = 0;
    m_writePos = 0;
    m_wend = headerSize;
    Reserve(static_cast<std::size_t>(headerSize) + static_cast<std::size_t>(std::max(capacity, 0)));
    m_rbytes.clear();
    m_flushed = false;
    m_writable = true;
    m_readable = false;
    m_destroyed = false;
    m_id = id;
    ResetBudget();
}

// Makes the packet readable and takes over the bytes. A 10-byte frame with its header gives size()
// 10, dataSize() 4 and read position 6; bytes without a header are read from 0. Too few bytes for
// a header leave an empty, still readable packet.
void Packet::Set(int64_t header, std::vector<uint8_t> bytes, bool bytesHasHeader) {
    m_wend = headerSize;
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
    // The ID is the low 16 bits of `header`, not the one inside the bytes: 0x50012 gives 0x0012.
    m_id = static_cast<uint16_t>(header & 0xFFFF);
    ResetBudget();
}

// The mode and the ID stay. A writable packet loses its payload, while a readable one keeps its
// length and reads as zeros.
void Packet::Clear() {
    m_readPos = 0;
    m_writePos = 0;
    m_flushed = false;
    if (m_writable) m_wend = headerSize;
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
    m_wend = headerSize;
    std::vector<uint8_t>().swap(m_rbytes);
    m_destroyed = true;
    ResetBudget();
}

void Packet::ResetBudget() {
    m_overBudget = false;
    m_decoded = 0;
    m_decodeBudget = defaultDecodeBudget;
}

// Moving the position to the end leaves nothing for the reads that follow, and the flag keeps
// CheckRead from logging them. The result is false so that a caller can return it directly.
bool Packet::Refuse() {
    if (!m_overBudget) {
        m_overBudget = true;
        m_readPos = size();  // the rest of the frame reads as nothing
    }
    return false;
}

// The m_destroyed test stops a second call from returning the same packet twice, which could give
// two users one object. Reset runs before Back because another thread may take the packet once the
// pool has it. A packet not owned by a shared_ptr is just reset.
void Packet::Destroy() {
    if (m_destroyed) return;
    Reset();
    if (auto self = weak_from_this().lock()) pool().Back(std::move(self));
}

int32_t Packet::size() const {
    if (m_writable) return static_cast<int32_t>(m_wend - WriteBase());
    if (m_readable) return static_cast<int32_t>(m_rbytes.size());
    return 0;
}

int32_t Packet::dataSize() const {
    const int32_t s = size();
    return m_flushed && s > 0 ? s - headerSize : s;
}

// Out-of-range positions go to the end rather than failing: with size() 10, both -1 and 12 give
// 10.
void Packet::readPos(int32_t pos) {
    if (!m_readable) return;
    m_readPos = pos < 0 || pos >= size() ? size() : pos;
}

// A position before the end makes later writes insert there and push the rest back; they do not
// overwrite.
void Packet::writePos(int32_t pos) {
    if (!m_writable) return;
    m_writePos = pos < 0 || pos >= size() ? size() : pos;
}

std::vector<uint8_t> Packet::bytes() const {
    const auto d = data();
    return std::vector<uint8_t>(d.begin(), d.end());
}

std::span<const uint8_t> Packet::data() const {
    if (m_writable) return std::span<const uint8_t>(m_wstore.data() + WriteBase(), m_wend - WriteBase());
    if (m_readable) return m_rbytes;
    return {};
}

// The length field counts the ID and the payload: 10 payload bytes give 10 + 6 - 4 = 12, and
// FrameCutter adds 4 to get the 16-byte frame. Payload written later is not counted, since a
// second call returns at once.
void Packet::Flush() {
    if (m_flushed) return;
    const int32_t remembered = m_writePos;
    if (m_writable) {
        // The header goes into the room kept for it: the same bytes as writing it at position 0.
        WireStore::Put(m_wstore.data(), static_cast<int32_t>(dataSize() + headerSize - 4));
        WireStore::Put(m_wstore.data() + 4, m_id);
    } else {
        m_writePos = 0;
        WriteHeader();  // refused, with its log lines
    }
    // Positions now count from the header instead of the payload, so the old one moves by
    // headerSize. m_flushed is set last because dataSize() reads it while the header is built.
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

// Returns how many of `count` bytes can be read. With size() 10, position 8 and count 4 it logs
// and returns 2, and the array readers leave the missing elements at zero.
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

void Packet::PutByte(uint8_t b) {
    if (CheckWrite()) PutBytesUnchecked(&b, 1);
}

void Packet::PutBytes(const uint8_t* bytes, std::size_t count) {
    if (CheckWrite()) PutBytesUnchecked(bytes, count);
}

// Growth at least doubles the store, so many small writes cause few reallocations: from 100 bytes,
// 101 gives 200 and 250 gives 250. realloc keeps the contents but may move them, so pointers into
// the store must be fetched again afterwards.
void WireStore::Reserve(std::size_t n) {
    if (n <= m_size) return;
    const std::size_t size = std::max(n, m_size * 2);
    auto* grown = static_cast<uint8_t*>(std::realloc(m_data, size));
    if (!grown) throw std::bad_alloc();
    m_data = grown;
    m_size = size;
}

void Packet::Reserve(std::size_t total) { m_wstore.Reserve(total); }

// Opens a gap of n bytes at the write position for the caller to fill. With 5 bytes used, position
// 2 and n 3, the last 3 bytes move up by 3 and the position becomes 5. A negative position, or one
// at or past the end, appends.
uint8_t* Packet::Room(std::size_t n) {
    const std::size_t base = WriteBase();
    const std::size_t used = m_wend - base;
    Reserve(m_wend + n);
    uint8_t* at;
    if (m_writePos < 0 || static_cast<std::size_t>(m_writePos) >= used) {
        at = m_wstore.data() + m_wend;
        m_writePos = static_cast<int32_t>(used + n);
    } else {
        at = m_wstore.data() + base + static_cast<std::size_t>(m_writePos);
        std::memmove(at + n, at, used - static_cast<std::size_t>(m_writePos));
        m_writePos += static_cast<int32_t>(n);
    }
    m_wend += n;
    return at;
}

// `bytes` must not point into this packet's own write store, as Room may move or shift it before
// the copy. A null pointer is fine when count is 0.
void Packet::PutBytesUnchecked(const uint8_t* bytes, std::size_t count) {
    if (count == 0) return;
    std::memcpy(Room(count), bytes, count);
}

uint8_t* Packet::OpenUnchecked(std::size_t count) { return Room(count); }

// ReadString stops at the first zero byte, so a zero inside the text cuts it short there, and what
// follows is read as the next field.
void Packet::WriteTextUnchecked(std::string_view text) {
    PutBytesUnchecked(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // A text that already ends with U+0000 carries its own terminator.
    if (text.empty() || text.back() != '\0') PutByteUnchecked(0);
}

void Packet::Write(std::string_view text) {
    if (!CheckWrite()) return;
    WriteTextUnchecked(text);
}

// The count goes out as two bytes, high byte first: 300 becomes 0x01 0x2C. The value from
// CheckArraySize also decides how many bytes follow, so prefix and data agree.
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

// The searched byte is consumed whether or not withEnd keeps it in the result: reading 1 2 0 3
// until 0 returns 1 2 and leaves the position on 3. When it is not found, the rest is returned.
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

// Takes the bytes up to the next zero, or to the end when there is none, and steps over the zero.
// The length is charged before decoding, so a refused text is not decoded at all.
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

std::vector<bool> Packet::ReadBooleanArray() { return ReadBooleanElements(ReadUInt16()); }

// The charge follows the usual packed storage of vector<bool>, one bit per element: 100 values
// cost 13 bytes. Only the byte 1 reads as true, and elements missing from a short frame stay
// false.
std::vector<bool> Packet::ReadBooleanElements(uint16_t count) {
    std::vector<bool> values;
    if (count == 0 || !Charge(count / 8 + 1)) return values;
    const int32_t k = CheckRead(count);
    values.resize(count);
    for (int32_t i = 0; i < k; ++i)
        values[static_cast<std::size_t>(i)] = m_rbytes[static_cast<std::size_t>(m_readPos + i)] == 1;
    m_readPos += k;
    return values;
}

std::vector<uint8_t> Packet::ReadByteArray() { return ReadByteElements(ReadUInt16()); }

std::vector<uint8_t> Packet::ReadByteElements(uint16_t count) {
    std::vector<uint8_t> values;
    if (count == 0 || !Charge(count)) return values;
    const int32_t k = CheckRead(count);
    values.resize(count);
    std::copy_n(m_rbytes.begin() + m_readPos, k, values.begin());
    m_readPos += k;
    return values;
}

// A short array keeps its whole numbers: three 4-byte values with 10 bytes left give k = 10 and
// decoded = 2, the third stays 0, and the position goes to the end, past the 2 odd bytes.
template <ByteConverter::WireNumber T>
std::vector<T> Packet::ReadNumberElements(uint16_t count) {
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

std::vector<int8_t> Packet::ReadSByteArray() {
    auto bytes = ReadByteArray();
    return std::vector<int8_t>(bytes.begin(), bytes.end());
}

// The string objects are charged too, so many empty texts still use up budget. When the frame runs
// out, the remaining texts are empty; when the budget runs out, the list ends early.
std::vector<std::string> Packet::ReadStringArray() {
    const uint16_t count = ReadUInt16();
    std::vector<std::string> values;
    if (!Charge(count * sizeof(std::string))) return values;
    // Every text needs at least its terminator; the count alone is not trusted for allocation.
    values.reserve(std::min<std::size_t>(count, static_cast<std::size_t>(BytesLeft()) + 1));
    for (uint16_t i = 0; i < count && !m_overBudget; ++i) values.push_back(ReadString());
    return values;
}

// Copies valid sequences and puts U+FFFD in place of broken ones. The bytes E2 82 41 give one
// replacement and then A: the sequence breaks at 41, so j is 2 and decoding resumes there.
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
        // `min` is the smallest code point that needs this length, which exposes overlong forms:
        // C0 80 decodes to 0, below 0x80.
        uint32_t cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
            min = 0x10000;
        }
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

namespace {

// The length of the valid UTF-8 sequence that starts with a byte of 0x80 or more at s, or 0
// when it is broken (by the decoder's rules: no overlong forms, no surrogates, nothing above
// U+10FFFF).
std::size_t SequenceLength(const uint8_t* s, const uint8_t* end) {
    const uint8_t c = s[0];
    std::size_t len;
    // Narrowing this range applies the rules without decoding: E0 from A0 and F0 from 90 rule out
    // overlong forms, ED up to 9F stops before the surrogates, and F4 up to 8F stops at U+10FFFF.
    // C0 and C1 could start just overlong forms, so they end in the last branch.
    uint8_t lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - s) < len || s[1] < lo || s[1] > hi) return 0;
    for (std::size_t j = 2; j < len; ++j)
        if ((s[j] & 0xC0) != 0x80) return 0;
    return len;
}

// Whether the bytes are valid UTF-8, in which case the text is those bytes as they stand.
bool IsValidUtf8(const uint8_t* s, const uint8_t* end) {
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    while (s < end) {
        // ASCII runs 32 and 8 bytes at a time.
        if (end - s >= 32) {
            uint64_t w[4];
            std::memcpy(w, s, 32);
            if (((w[0] | w[1] | w[2] | w[3]) & kHigh) == 0) {
                s += 32;
                continue;
            }
        }
        if (end - s >= 8) {
            uint64_t w;
            std::memcpy(&w, s, 8);
            if ((w & kHigh) == 0) {
                s += 8;
                continue;
            }
        }
        if (*s < 0x80) {
            ++s;
            continue;
        }
        const std::size_t len = SequenceLength(s, end);
        if (len == 0) return false;
        s += len;
    }
    return true;
}

// The terminator of the text at s (or end when there is none), and in `high` the first byte
// of 0x80 or more before it (the terminator when there is none): one pass, 16 bytes at a time
// where the frame holds them.
const uint8_t* FindTextEnd(const uint8_t* s, const uint8_t* end, const uint8_t*& high) {
    high = nullptr;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; end - s >= 16; s += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        // Bit i of `zeros` marks a zero byte at s + i, and bit i of `tops` a byte of 0x80 or more,
        // so countr_zero gives the offset of the first one.
        const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
        const unsigned tops = static_cast<unsigned>(_mm_movemask_epi8(v));
        if ((zeros | tops) == 0) continue;  // plain ASCII, text goes on
        if (tops && !high) high = s + std::countr_zero(tops);
        if (zeros) {
            const uint8_t* stop = s + std::countr_zero(zeros);
            // The high byte may lie behind the terminator in the same block: with a zero at offset
            // 2 and the first high byte at 5, `high` goes back to the terminator.
            if (!high || high > stop) high = stop;
            return stop;
        }
    }
#endif
    for (; s < end && *s != 0; ++s)
        if (*s >= 0x80 && !high) high = s;
    if (!high) high = s;
    return s;
}

}  // namespace

// ---- Writer ------------------------------------------------------------------------------

Packet::Writer::Writer(Packet& packet, std::size_t size) : m_packet(packet) {
    // Space is reserved once and then filled through a raw cursor, so `size` must match the fields
    // that follow. Nothing else may grow the packet's store before Finish, or m_cur would point
    // into the old block.
    const std::size_t used = packet.m_wend - packet.WriteBase();
    if (packet.m_writePos >= 0 && static_cast<std::size_t>(packet.m_writePos) < used) {
        // Writing inside the bytes: what follows the position waits aside and goes back after.
        const uint8_t* at = packet.m_wstore.data() + packet.WriteBase() + static_cast<std::size_t>(packet.m_writePos);
        m_tail.assign(at, static_cast<const uint8_t*>(packet.m_wstore.data() + packet.m_wend));
        packet.m_wend -= m_tail.size();
    }
    packet.Reserve(packet.m_wend + size + m_tail.size());
    m_cur = packet.m_wstore.data() + packet.m_wend;
    m_end = m_cur + size;
}

void Packet::Writer::Finish() {
    assert(m_cur == m_end && "a field list wrote other than its size");
    Packet& p = m_packet;
    // The write position is set before the tail is put back, so the next write lands between the
    // new bytes and the tail. The constructor reserved room for both.
    p.m_wend = static_cast<std::size_t>(m_cur - p.m_wstore.data());
    p.m_writePos = static_cast<int32_t>(p.m_wend - p.WriteBase());
    if (!m_tail.empty()) {
        std::memcpy(p.m_wstore.data() + p.m_wend, m_tail.data(), m_tail.size());
        p.m_wend += m_tail.size();
        m_tail.clear();
    }
    m_cur = m_end = nullptr;
}

std::size_t Packet::Writer::TextsSize(const std::vector<std::string>& values) {
    std::size_t size = 2;
    const std::size_t n = static_cast<std::size_t>(CheckArraySize(values.size()));
    for (std::size_t i = 0; i < n; ++i) size += TextSize(values[i]);
    return size;
}

// Returns the count as written, which callers use in place of the container's size, so that the
// prefix and the elements agree.
std::size_t Packet::Writer::Count(std::size_t count) {
    const auto n = static_cast<uint16_t>(CheckArraySize(count));
    Number(n);
    return n;
}

void Packet::Writer::Text(std::string_view text) {
    // A text that already ends with U+0000 carries its own terminator.
    const bool terminate = text.empty() || text.back() != '\0';
    uint8_t* at = Take(text.size() + (terminate ? 1 : 0));
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    if (terminate) at[text.size()] = 0;
}

void Packet::Writer::Bytes(const uint8_t* values, std::size_t count) {
    const std::size_t n = Count(count);
    if (n) std::memcpy(Take(n), values, n);
}

void Packet::Writer::Booleans(const std::vector<bool>& values) {
    const std::size_t n = Count(values.size());
    uint8_t* at = Take(n);
    for (std::size_t i = 0; i < n; ++i) WireStore::Put(at + i, static_cast<bool>(values[i]));
}

void Packet::Writer::Texts(const std::vector<std::string>& values) {
    const std::size_t n = Count(values.size());
    for (std::size_t i = 0; i < n; ++i) Text(values[i]);
}

template <ByteConverter::WireNumber T>
void Packet::Writer::Numbers(const std::vector<T>& values) {
    const std::size_t n = Count(values.size());
    uint8_t* at = Take(n * sizeof(T));
    for (std::size_t i = 0; i < n; ++i) WireStore::Put(at + i * sizeof(T), values[i]);
}

// ---- Reader ------------------------------------------------------------------------------

namespace {

// The numbers of a wire array as a sequence, so that an array is filled in one pass.
template <class T>
struct WireIterator {
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = T;

    // Dereferencing gives a value made by Load, as the bytes are in wire form. Random access lets
    // vector::assign learn the count from last - first before it copies: 12 bytes apart with
    // 4-byte numbers is 3.
    const uint8_t* at;
    T operator*() const { return ByteConverter::Load<T>(at); }
    T operator[](difference_type i) const {
        return ByteConverter::Load<T>(at + i * static_cast<difference_type>(sizeof(T)));
    }
    WireIterator& operator++() {
        at += sizeof(T);
        return *this;
    }
    WireIterator operator++(int) {
        WireIterator before = *this;
        at += sizeof(T);
        return before;
    }
    WireIterator& operator--() {
        at -= sizeof(T);
        return *this;
    }
    WireIterator operator--(int) {
        WireIterator before = *this;
        at -= sizeof(T);
        return before;
    }
    WireIterator& operator+=(difference_type n) {
        at += n * static_cast<difference_type>(sizeof(T));
        return *this;
    }
    WireIterator& operator-=(difference_type n) { return *this += -n; }
    friend WireIterator operator+(WireIterator a, difference_type n) { return a += n; }
    friend WireIterator operator+(difference_type n, WireIterator a) { return a += n; }
    friend WireIterator operator-(WireIterator a, difference_type n) { return a -= n; }
    friend difference_type operator-(WireIterator a, WireIterator b) {
        return (a.at - b.at) / static_cast<difference_type>(sizeof(T));
    }
    friend auto operator<=>(WireIterator a, WireIterator b) = default;
};

}  // namespace

// The cursor is set to the end explicitly because Packet::Refuse moves the packet's position just
// the first time.
bool Packet::Reader::Refuse() {
    Sync();
    m_packet.Refuse();
    Resync();
    m_cur = m_end;
    return false;
}

// Slow path for an array that the frame cannot fill. The packet's own reader does the charging,
// the log line and the zero padding, so callers test Left() before Charge; otherwise the array
// would be charged twice.
template <class Read>
void Packet::Reader::Short(Read&& read) {
    Sync();
    read();
    Resync();
}

template <ByteConverter::WireNumber T>
T Packet::Reader::Checked() {
    Sync();
    const T v = m_packet.ReadNumber<T>();
    Resync();
    return v;
}

// Finds the terminator and the first non-ASCII byte in one pass, then validates just the part from
// `high` on. Valid text is copied as it stands, and broken text goes through DecodeUtf8.
void Packet::Reader::Text(std::string& out) {
    if (!m_packet.m_readable) {
        out.clear();
        return;
    }
    const uint8_t* high = nullptr;
    const uint8_t* stop = FindTextEnd(m_cur, m_end, high);
    const auto n = static_cast<std::size_t>(stop - m_cur);
    out.clear();
    if (!Charge(n) || n == 0) {
    } else if (IsValidUtf8(high, stop)) {  // what comes before `high` is ASCII
        out.append(reinterpret_cast<const char*>(m_cur), n);
    } else {
        out = DecodeUtf8(m_cur, n);
    }
    // An empty text still steps over its terminator. After a refusal the cursor is already at the
    // end, and stop + 1 would bring back bytes that must be skipped.
    if (!overBudget()) m_cur = stop == m_end ? m_end : stop + 1;
}

// Strings already in `out` are reused, and new ones are added one at a time instead of up front.
// If the budget runs out in the second of three texts, two remain, the second one empty.
void Packet::Reader::Texts(std::vector<std::string>& out) {
    const uint16_t count = Number<uint16_t>();
    std::size_t n = 0;
    if (Charge(count * sizeof(std::string))) {
        for (; n < count && !overBudget(); ++n) {
            if (n == out.size()) out.emplace_back();
            Text(out[n]);
        }
    }
    out.resize(n);
}

void Packet::Reader::Booleans(std::vector<bool>& out) {
    const uint16_t count = Number<uint16_t>();
    if (count == 0) return out.clear();
    // The count has been consumed here, so the packet's reader that takes it as an argument is
    // used.
    if (Left() < count) return Short([&] { out = m_packet.ReadBooleanElements(count); });
    if (!Charge(count / 8 + 1)) return out.clear();
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = m_cur[i] == 1;
    m_cur += count;
}

void Packet::Reader::Bytes(std::vector<uint8_t>& out) {
    const uint16_t count = Number<uint16_t>();
    if (count == 0) return out.clear();
    if (Left() < count) return Short([&] { out = m_packet.ReadByteElements(count); });
    if (!Charge(count)) return out.clear();
    out.assign(m_cur, m_cur + count);
    m_cur += count;
}

void Packet::Reader::SBytes(std::vector<int8_t>& out) {
    const uint16_t count = Number<uint16_t>();
    if (count == 0) return out.clear();
    if (Left() < count)
        return Short([&] {
            const auto bytes = m_packet.ReadByteElements(count);
            out.assign(bytes.begin(), bytes.end());
        });
    if (!Charge(count)) return out.clear();
    out.assign(m_cur, m_cur + count);
    m_cur += count;
}

template <ByteConverter::WireNumber T>
void Packet::Reader::AnyNumbers(std::vector<T>& out) {
    const uint16_t count = Number<uint16_t>();
    if (count == 0) return out.clear();
    if (Left() < count * sizeof(T)) return Short([&] { out = m_packet.ReadNumberElements<T>(count); });
    if (!Charge(count * sizeof(T))) return out.clear();
    const uint8_t* at = m_cur;
    m_cur += count * sizeof(T);
    out.assign(WireIterator<T>{at}, WireIterator<T>{m_cur});
}

// These templates are defined here, so a number type used from other source files needs an
// instantiation through this list, or linking fails.
#define NET_PACKET_INSTANTIATE_(T)                                   \
    template std::vector<T> Packet::ReadNumberElements<T>(uint16_t); \
    template void Packet::Writer::Numbers<T>(const std::vector<T>&); \
    template void Packet::Reader::AnyNumbers<T>(std::vector<T>&);    \
    template T Packet::Reader::Checked<T>();
NET_PACKET_NUMBER_TYPES_(NET_PACKET_INSTANTIATE_)
#undef NET_PACKET_INSTANTIATE_

}  // namespace net
