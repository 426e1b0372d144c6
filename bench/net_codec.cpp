// Encoding and decoding throughput of the wire codec over a mix of messages, beside a plain
// memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>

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
    state.counters["msgs"] = benchmark::Counter(static_cast<double>(state.iterations() * mix.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State& state) {
    SetLogSink([](LogLevel, std::string_view) {});
    const auto mix = MakeMix();
    const Encoded encoded = EncodeAll(mix);
    auto packet = Packet::Build(0, 100);
    for (auto _ : state) {
        for (const auto& frame : encoded.frames) {
            const int64_t header = (frame[4] << 8 | frame[5]) | static_cast<int64_t>(frame.size() - 4) << 16;
            packet->Set(header, frame, true);  // the receive thread copies each frame once too
            auto m = PacketObject::Create(*packet);
            benchmark::DoNotOptimize(m.get());
            m->Destroy();
            packet->Reset();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * encoded.bytes));
    state.counters["msgs"] = benchmark::Counter(static_cast<double>(state.iterations() * mix.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Decode);

void BM_MemcpySameBytes(benchmark::State& state) {
    const Encoded encoded = EncodeAll(MakeMix());
    for (auto _ : state) {
        for (const auto& frame : encoded.frames) {
            std::vector<uint8_t> copy(frame.size());
            std::memcpy(copy.data(), frame.data(), frame.size());
            benchmark::DoNotOptimize(copy.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * encoded.bytes));
}
BENCHMARK(BM_MemcpySameBytes);

}  // namespace

BENCH_RATIO_MAIN({"BM_Encode", "BM_MemcpySameBytes"}, {"BM_Decode", "BM_MemcpySameBytes"})
