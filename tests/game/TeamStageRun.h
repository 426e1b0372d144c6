#pragma once
// A team stage played by the team stage tool in a test's client run, to the result's next step home.
#include <gtest/gtest.h>

#include <chrono>

#include "DevServerClient.h"
#include "StepUntil.h"
#include "tools/client/TeamStage.h"

namespace clienttest {

// Steps `run` a frame at a time until it is home again or fails; the failure or the run's summary otherwise.
inline ::testing::AssertionResult PlayTeamStage(ClientRun& client, tools::TeamStage& run) {
    const bool ended = StepUntil(
        [&] {
            run.Step();
            return run.done() || !run.failure().empty();
        },
        [&] { client.Frame(); }, std::chrono::seconds(300));
    if (!ended) return ::testing::AssertionFailure() << "the run did not end: " << run.Summary();
    if (!run.failure().empty()) return ::testing::AssertionFailure() << run.failure();
    return ::testing::AssertionSuccess();
}

}  // namespace clienttest
