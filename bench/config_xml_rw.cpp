// Writing and reading a generated table of 2,000 records of a nested record type (move
// sets with action states and their frame events).
#include <benchmark/benchmark.h>

#include "boot/StateMachineInfo.h"
#include "boot/forms/BootForms.h"
#include "config_xml/ConfigExtendedMethods.h"

namespace {

using SMI = action::StateMachineInfo;
class StateMachineInfos : public boot::ConfigOf<SMI> {};

constexpr int kRecords = 2000;

// Builds the same table on each call, as every varying field is derived from the index i, so the
// write and read benchmarks work on equal data.
std::shared_ptr<StateMachineInfos> MakeTable() {
    configxml::forms::RegisterStateMachineForms();  // as the launch's start-up does
    auto table = std::make_shared<StateMachineInfos>();
    table->name = "config_statemachineinfos";
    for (int i = 0; i < kRecords; ++i) {
        auto item = std::make_shared<SMI>();
        item->ID = i + 1;
        auto state = std::make_shared<SMI::StateDetail>();
        state->state = "state_" + std::to_string(i);
        // Animation names repeat after 17 records while state names stay unique: i = 20 gives
        // "state_20" with "Anim3".
        state->animation = "Anim" + std::to_string(i % 17);
        SMI::AttackBox box;
        box.type = SMI::AttackBox::AttackBoxType::Box;
        box.start = core::Vector3_(0.5, 1, 0);
        box.size = core::Vector3_(2, 1.25, 1);
        box.attackInfo = i;
        // One section carries the filled box and the other an empty one, so both cases pass
        // through the writer and the reader.
        state->sections = std::vector<SMI::Section>{{3, box}, {9, {}}};
        state->buffs = std::vector<SMI::Buff>{{2, 100 + i, 3000, 0.5}};
        SMI::Effect fx;
        fx.startFrame = 4;
        fx.effect = "fx/hit_" + std::to_string(i % 5);
        fx.scale = {1, 1, 1};
        state->effects = std::vector<SMI::Effect>{fx};
        state->weaponBinds = std::vector<SMI::WeaponBind>{{0, 1, 2}};
        state->tough = {1, 0, 0};
        state->exitFrame = 20;
        // True for i = 0, 3, 6 and so on, 667 of the 2,000 records.
        state->ultimate = (i % 3) == 0;
        item->states = {state};
        item->defaultWeaponBinds = {{0, 0, 1}};
        table->items.push_back(item);
    }
    return table;
}

void BM_WriteTable(benchmark::State& st) {
    auto table = MakeTable();
    // The table is built before the loop, so the time covers the serialisation and the release of
    // each document string.
    for (auto _ : st) {
        std::string doc = configxml::ConfigExtendedMethods::ToXml(*table);
        benchmark::DoNotOptimize(doc);
    }
    st.counters["records/s"] =
        benchmark::Counter(double(kRecords) * double(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteTable)->Unit(benchmark::kMillisecond);

void BM_ReadTable(benchmark::State& st) {
    // The temporary table is gone after this statement; the loop parses from the text alone.
    const std::string doc = configxml::ConfigExtendedMethods::ToXml(*MakeTable());
    for (auto _ : st) {
        auto table = configxml::ConfigExtendedMethods::FromXml<std::shared_ptr<StateMachineInfos>>(0, doc);
        // The null test comes first so that a failed parse is never dereferenced; only the record
        // count is compared, not the fields.
        if (!table || table->items.size() != kRecords) st.SkipWithError("table not read back");
        benchmark::DoNotOptimize(table);
    }
    // Total records over measured time: 10 iterations in 0.5 s would give 40,000 records/s.
    st.counters["records/s"] =
        benchmark::Counter(double(kRecords) * double(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadTable)->Unit(benchmark::kMillisecond);

}  // namespace
