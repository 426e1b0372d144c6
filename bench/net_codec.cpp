// Encoding and decoding throughput of the wire codec over a mix of messages, beside a plain memcpy of the same
// bytes into a reused buffer (target: encode and decode within 4x of it). The peer, in the same run: the same mix
// encoded and decoded with protocol buffers (built when the Debian packages libprotobuf-dev and protobuf-compiler
// are there; the program says so when they were not), its ratio to the same memcpy printed beside ours.
//
// Where the decode's time goes (optimised build, pinned to one core, median of 3, profiled; the by-kind lines below
// measure it). Decode is some 20x the memcpy (3.8 us for the mix's 7.9 KB); protocol buffers' decode some 80x.
// Nothing is allocated per message; what remains is work per object, a few cycles each step (shares of the mix's
// time by kind of message):
// - the record arrays, some 40% (13 ns a record against 1.5 ns for a memcpy of its bytes): mostly the first touch
//   of each separate record object (made live and read, then cleared and handed back on release);
// - the texts, some 30% (a chat message 150 ns): the terminator and UTF-8 scan and the copy into kept capacity
//   (scanning 32 bytes a step instead of 16 measured no different);
// - the small messages, some 22% (50 ns each), the work every message pays: the object from its pool and back,
//   the packet set and reset. The pool's lock is 7% of the mix (measured without it) and stays: the pools are
//   shared by the receive threads and the main thread.
// The frame copy and the loop are some 8% of it all. 4x a memcpy is about 5 ns per object of the mix, below what
// touching one pooled record costs: it would take records that are not separate objects behind shared pointers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#if GAME_BENCH_PROTOBUF
#include "net_codec.pb.h"
#endif

#include "BenchRatio.h"

#include "net/NetLog.h"
#include "net/PacketObject.h"

#define NET_DEF_FILE "../bench/net_codec.def"
#include "net/messages/DefineMessages.inc"
#undef NET_DEF_FILE

namespace {

using namespace net;

std::vector<std::shared_ptr<PacketObject>> MakeMix() {
    static const PacketTypeInfo kTypes[] = {
#define PACKET(Name, ...) MakePacketTypeInfo<Name>(),
#include "../bench/net_codec.def"
    };
    static const bool registered = (PacketRegistry::Global().Collect(kTypes), true);
    (void)registered;

    std::vector<std::shared_ptr<PacketObject>> mix;
    for (int i = 0; i < 16; ++i) {
        auto small = PacketObject::Create<BenchSmall>();
        small->type = 1;
        small->timestamp = 1700000000u + i;
        small->code = static_cast<int16_t>(i);
        mix.push_back(small);
    }
    for (int i = 0; i < 8; ++i) {
        auto chat = PacketObject::Create<BenchChat>();
        chat->from = 1000 + i;
        chat->name = "Player" + std::to_string(i);
        chat->tag = "{\"avatar\":\"a_07\",\"frame\":3}";
        chat->content = std::string(120 + 20 * i, 'x') + "\xE4\xBD\xA0\xE5\xA5\xBD";
        chat->links = {"item:1001", "stage:12"};
        mix.push_back(chat);
    }
    for (int i = 0; i < 2; ++i) {
        auto bag = PacketObject::Create<BenchBag>();
        bag->bagType = 1;
        for (int k = 0; k < 60; ++k) {
            auto item = PacketObject::Create<BenchItem>();
            item->itemId = 900000 + k;
            item->itemTypeId = static_cast<uint16_t>(k);
            item->num = 5;
            item->attrs = {1.5, 2.5, 3.5};
            bag->items.push_back(item);
        }
        bag->equipped = bag->items[0]->Clone();
        mix.push_back(bag);
    }
    return mix;
}

struct Encoded {
    std::vector<std::vector<uint8_t>> frames;
    std::size_t bytes = 0;
};

Encoded EncodeAll(const std::vector<std::shared_ptr<PacketObject>>& mix) {
    Encoded out;
    for (const auto& m : mix) {
        auto p = m->BuildPacket();
        p->Flush();
        out.bytes += p->data().size();
        out.frames.push_back(p->bytes());
        p->Destroy();
    }
    return out;
}

void BM_Encode(benchmark::State& state) {
    SetLogSink([](LogLevel, std::string_view) {});
    const auto mix = MakeMix();
    const std::size_t bytes = EncodeAll(mix).bytes;
    for (auto _ : state) {
        for (const auto& m : mix) {
            auto p = m->BuildPacket();
            p->Flush();
            benchmark::DoNotOptimize(p->data().data());
            p->Destroy();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["mix_bytes"] = static_cast<double>(bytes);
    state.counters["msgs"] =
        benchmark::Counter(static_cast<double>(state.iterations() * mix.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Encode);

// The mix's frames of one kind, or all of them.
enum class Kind { All, Small, Text, Records };

Encoded FramesOf(Kind kind) {
    const auto mix = MakeMix();
    Encoded all = EncodeAll(mix);
    if (kind == Kind::All) return all;
    Encoded out;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const uint16_t id = mix[i]->packetID();
        const Kind k = id == BenchSmall::kID ? Kind::Small : id == BenchChat::kID ? Kind::Text : Kind::Records;
        if (k != kind) continue;
        out.bytes += all.frames[i].size();
        out.frames.push_back(std::move(all.frames[i]));
    }
    return out;
}

template <Kind kind>
void BM_Decode(benchmark::State& state) {
    SetLogSink([](LogLevel, std::string_view) {});
    const Encoded encoded = FramesOf(kind);
    auto packet = Packet::Build(0, 100);
    std::vector<uint8_t> received;
    for (auto _ : state) {
        for (const auto& frame : encoded.frames) {
            const int64_t header = (frame[4] << 8 | frame[5]) | static_cast<int64_t>(frame.size() - 4) << 16;
            // As the receive thread does: each frame copied once into the buffer it keeps, decoded, and the
            // buffer's storage taken back for the next frame.
            received.assign(frame.begin(), frame.end());
            packet->Set(header, std::move(received), true);
            auto m = PacketObject::Create(*packet);
            benchmark::DoNotOptimize(m.get());
            PacketObject::Release(m);  // as the session does once the handlers ran
            received = packet->TakeBytes();
            packet->Reset();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * encoded.bytes));
    state.counters["msgs"] = benchmark::Counter(static_cast<double>(state.iterations() * encoded.frames.size()),
                                                benchmark::Counter::kIsRate);
}

// The anchor: the same bytes copied into one buffer reused for every frame, as a reader that keeps its buffer
// copies them.
template <Kind kind>
void BM_Memcpy(benchmark::State& state) {
    const Encoded encoded = FramesOf(kind);
    std::vector<uint8_t> buffer;
    for (const auto& frame : encoded.frames) buffer.resize(std::max(buffer.size(), frame.size()));
    for (auto _ : state) {
        for (const auto& frame : encoded.frames) {
            std::memcpy(buffer.data(), frame.data(), frame.size());
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * encoded.bytes));
}

// A copy into a new vector per frame (allocated and zero-filled first): what a reader that allocates per message
// pays before decoding anything.
void BM_MemcpyAllocating(benchmark::State& state) {
    const Encoded encoded = FramesOf(Kind::All);
    for (auto _ : state) {
        for (const auto& frame : encoded.frames) {
            std::vector<uint8_t> copy(frame.size());
            std::memcpy(copy.data(), frame.data(), frame.size());
            benchmark::DoNotOptimize(copy.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * encoded.bytes));
}

BENCHMARK(BM_Decode<Kind::All>)->Name("BM_Decode");
BENCHMARK(BM_Memcpy<Kind::All>)->Name("BM_MemcpySameBytes");
BENCHMARK(BM_MemcpyAllocating);
// The mix's decode by kind of message, each beside a memcpy of its own frames: where the time goes.
BENCHMARK(BM_Decode<Kind::Small>)->Name("BM_DecodeSmall");
BENCHMARK(BM_Memcpy<Kind::Small>)->Name("BM_MemcpySmall");
BENCHMARK(BM_Decode<Kind::Text>)->Name("BM_DecodeText");
BENCHMARK(BM_Memcpy<Kind::Text>)->Name("BM_MemcpyText");
BENCHMARK(BM_Decode<Kind::Records>)->Name("BM_DecodeRecords");
BENCHMARK(BM_Memcpy<Kind::Records>)->Name("BM_MemcpyRecords");

#if GAME_BENCH_PROTOBUF
// The mix as protocol buffers frames, field for field, each in the envelope that names its message.
std::vector<benchpb::Frame> ProtobufMix() {
    std::vector<benchpb::Frame> frames;
    for (const auto& m : MakeMix()) {
        benchpb::Frame f;
        if (auto* s = dynamic_cast<BenchSmall*>(m.get())) {
            auto* p = f.mutable_small();
            p->set_type(s->type);
            p->set_timestamp(s->timestamp);
            p->set_code(s->code);
        } else if (auto* c = dynamic_cast<BenchChat*>(m.get())) {
            auto* p = f.mutable_chat();
            p->set_from(c->from);
            p->set_name(c->name);
            p->set_tag(c->tag);
            p->set_content(c->content);
            for (const auto& l : c->links) p->add_links(l);
        } else if (auto* b = dynamic_cast<BenchBag*>(m.get())) {
            auto* p = f.mutable_bag();
            p->set_bag_type(b->bagType);
            auto fill = [](benchpb::Item* to, const BenchItem& from) {
                to->set_item_id(from.itemId);
                to->set_item_type_id(from.itemTypeId);
                to->set_num(from.num);
                to->set_time_limit(from.timeLimit);
                to->set_is_lock(from.isLock);
                for (double a : from.attrs) to->add_attrs(a);
            };
            for (const auto& item : b->items) fill(p->add_items(), *item);
            if (b->equipped) fill(p->mutable_equipped(), *b->equipped);
        }
        frames.push_back(std::move(f));
    }
    return frames;
}

// Each frame serialised into one reused buffer: protocol buffers' fastest encode.
void BM_ProtobufEncode(benchmark::State& state) {
    const auto frames = ProtobufMix();
    std::vector<uint8_t> buffer;
    std::size_t bytes = 0;
    for (const auto& f : frames) {
        bytes += f.ByteSizeLong();
        buffer.resize(std::max(buffer.size(), f.ByteSizeLong()));
    }
    for (auto _ : state) {
        for (const auto& f : frames) {
            if (!f.SerializeToArray(buffer.data(), static_cast<int>(buffer.size()))) state.SkipWithError("too long");
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["mix_bytes"] = static_cast<double>(bytes);
    state.counters["msgs"] =
        benchmark::Counter(static_cast<double>(state.iterations() * frames.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProtobufEncode);

// Each frame parsed into one reused envelope (its messages' storage is kept between parses): protocol buffers'
// fastest decode, as the wire codec's decode takes its messages from a pool.
void BM_ProtobufDecode(benchmark::State& state) {
    std::vector<std::string> encoded;
    std::size_t bytes = 0;
    for (const auto& f : ProtobufMix()) {
        encoded.push_back(f.SerializeAsString());
        bytes += encoded.back().size();
    }
    benchpb::Frame frame;
    for (auto _ : state) {
        for (const auto& e : encoded) {
            if (!frame.ParseFromArray(e.data(), static_cast<int>(e.size()))) state.SkipWithError("parse failed");
            benchmark::DoNotOptimize(frame.body_case());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["msgs"] =
        benchmark::Counter(static_cast<double>(state.iterations() * encoded.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProtobufDecode);
#else
[[maybe_unused]] const bool kNoPeer = [] {
    std::printf("net_codec: built without protocol buffers (Debian: libprotobuf-dev protobuf-compiler): no peer\n");
    return true;
}();
#endif

}  // namespace

BENCH_RATIO_MAIN({"BM_Encode", "BM_MemcpySameBytes"}, {"BM_Decode", "BM_MemcpySameBytes"},
                 {"BM_DecodeSmall", "BM_MemcpySmall"}, {"BM_DecodeText", "BM_MemcpyText"},
                 {"BM_DecodeRecords", "BM_MemcpyRecords"}, {"BM_MemcpyAllocating", "BM_MemcpySameBytes"},
                 {"BM_ProtobufEncode", "BM_MemcpySameBytes"}, {"BM_ProtobufDecode", "BM_MemcpySameBytes"},
                 {"BM_Encode", "BM_ProtobufEncode"}, {"BM_Decode", "BM_ProtobufDecode"})
