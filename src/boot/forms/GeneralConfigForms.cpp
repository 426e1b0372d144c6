// The global constants' nested records: story timing, interlude timing and the line parameters.
#include "boot/GeneralConfigInfo.h"
#include "boot/forms/BootForms.h"
#include "config_xml/forms/FormHelpers.h"

namespace configxml::forms {

namespace {

using boot::GeneralConfigInfo;

// Floats go out through F and whole numbers through I, and the attribute names must match those
// ReadStoryData looks up, or a written record would not read back.
std::optional<std::string> WriteStoryData(const GeneralConfigInfo::StoryData& d, std::string_view node, int depth) {
    return Line(node, depth,
                A("contextInterval", F(d.contextInterval)) + A("npcLeaveTime", F(d.npcLeaveTime)) +
                    A("genderTextId", I(d.genderTextId)) + A("storySpeed", F(d.storySpeed)));
}
// Assigns into the caller's object without resetting it first, so whatever is not set here keeps
// the value d came in with.
bool ReadStoryData(const ReadContext&, GeneralConfigInfo::StoryData& d, std::string_view str, std::string_view,
                   std::string_view) {
    CEM::Attr(str, "contextInterval", d.contextInterval);
    CEM::Attr(str, "npcLeaveTime", d.npcLeaveTime);
    CEM::Attr(str, "genderTextId", d.genderTextId);
    CEM::Attr(str, "storySpeed", d.storySpeed);
    return true;
}

std::optional<std::string> WriteInterlude(const GeneralConfigInfo::InterludeTime& t, std::string_view node, int depth) {
    return Line(node, depth,
                A("fadeInTime", F(t.fadeInTime)) + A("remainInTime", F(t.remainInTime)) +
                    A("remainOutTime", F(t.remainOutTime)) + A("fadeOutTime", F(t.fadeOutTime)));
}
// Like ReadStoryData this fills t in place with no reset; the four times are independent of each
// other, so the order of the attributes in the text does not matter.
bool ReadInterlude(const ReadContext&, GeneralConfigInfo::InterludeTime& t, std::string_view str, std::string_view,
                   std::string_view) {
    CEM::Attr(str, "fadeInTime", t.fadeInTime);
    CEM::Attr(str, "remainInTime", t.remainInTime);
    CEM::Attr(str, "remainOutTime", t.remainOutTime);
    CEM::Attr(str, "fadeOutTime", t.fadeOutTime);
    return true;
}

}  // namespace

// The two timing records get a writer and a reader each. LineParam gets a reader only, the generic
// one that goes field by field, so its fields need no hand-written list here.
void RegisterGeneralConfigForms() {
    RegisterForm<GeneralConfigInfo::StoryData, WriteStoryData, ReadStoryData>();
    RegisterForm<GeneralConfigInfo::InterludeTime, WriteInterlude, ReadInterlude>();
    RegisterReader<boot::GeneralConfigInfo::LineParam, ReadFieldByField<boot::GeneralConfigInfo::LineParam>>();
}

}  // namespace configxml::forms
