// Feeds text to the config XML reader. Byte 0 picks the record type; the rest is the XML text, read as the
// reader's callers pass it: a whole document, or an element split into its start tag and its content.
#include <memory>

#include "FuzzInput.h"
#include "boot/StateMachineInfo.h"
#include "boot/forms/BootForms.h"
#include "combat/action/AIConfig.h"
#include "combat/action/TransitionInfo.h"
#include "combat/buff/BuffInfo.h"
#include "combat/forms/CombatForms.h"
#include "combat/view/CameraBlend.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "config_xml/SampleTypes.h"
#include "config_xml/XmlText.h"
#include "features/forms/FeatureForms.h"
#include "features/story/StoryInfo.h"
#include "features/npc/TaskConfig.h"
#include "stage/SceneEventInfo.h"
#include "stage/forms/StageForms.h"

namespace {

using configxml::ConfigExtendedMethods;
namespace text = configxml::text;

// T is the type the reader builds, and node the element name to look for. The value is dropped, so
// a finding is a crash, a sanitizer report or an exception, which nothing here catches.
template <class T>
void Read(std::string_view xml, std::string_view node) {
    auto m = text::FindElement(xml, node, text::ElementForm::Plain);
    // With a match, the start tag and the content go in separately along with the name; without
    // one, the whole text goes in as a document, so input lacking the element still reaches the
    // reader.
    auto value = m ? ConfigExtendedMethods::FromXml<T>(0, m->text, m->content, node) : ConfigExtendedMethods::FromXml<T>(0, xml);
    (void)value;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    // The config parser has a log sink of its own; this one drops each line.
    configxml::parse::SetLogSink([](const std::string&) {});
    // The record forms, as the layers' start-up registers them.
    configxml::forms::RegisterStateMachineForms();
    configxml::forms::RegisterGeneralConfigForms();
    configxml::forms::RegisterCoreForms();
    configxml::forms::RegisterActionForms();
    configxml::forms::RegisterBuffForms();
    configxml::forms::RegisterAIForms();
    configxml::forms::RegisterSceneForms();
    configxml::forms::RegisterStoryForms();
    configxml::forms::RegisterTaskForms();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without this, size - 1 would wrap round to a huge length. A single byte passes and gives
    // empty text.
    if (size < 1) return 0;
    const std::string_view xml = fuzz::Text(data + 1, size - 1);
    // A first byte of 23 leaves 3 and reads a BuffInfo. Renumbering the cases or changing the
    // modulus would send saved inputs to other types.
    switch (data[0] % 10) {
        case 0: Read<std::shared_ptr<sample::SampleInfos>>(xml, "config"); break;
        case 1: Read<std::shared_ptr<sample::SampleInfo>>(xml, "item"); break;
        case 2: Read<std::shared_ptr<action::StateMachineInfo>>(xml, "item"); break;
        case 3: Read<std::shared_ptr<combat::BuffInfo>>(xml, "item"); break;
        case 4: Read<std::shared_ptr<story::StoryInfo>>(xml, "item"); break;
        case 5: Read<std::shared_ptr<stage::SceneEventInfo>>(xml, "item"); break;
        case 6: Read<std::shared_ptr<action::AIConfig>>(xml, "item"); break;
        case 7: Read<std::shared_ptr<npc::TaskConfig>>(xml, "task"); break;
        case 8: Read<view::CameraBlend>(xml, "blend"); break;
        // Only remainder 9 lands here.
        default: Read<action::TransitionInfo::Transition>(xml, "transition"); break;
    }
    return 0;
}
