/*
 * Drives the star activation window, the level-up announcement and the good-feeling window. For
 * activation, OnOpen builds the points, OnBecameVisible picks the NPC, and a click only sends a
 * request; the record and the slider change when the server's answer arrives as a module event.
 * The announcement gets its data through static fields that ShowUpWindow fills before it opens the
 * window, and Close hands the record on to the stored callback.
 */
#include "features/npc/NpcWindows.h"

#include <cmath>

#include "boot/config/ConfigManager.h"
#include "features/global/Module_Global.h"
#include "features/items/Module_Equip.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group25_Awake.h"
#include "ui/AtlasHelper.h"
#include "ui/ColorGroup.h"
#include "ui/Shown.h"
#include "ui/UIDynamicImage.h"
#include "ui/tween/SliderAnim.h"
#include "util/Util.h"

namespace npc {

namespace {

using ui::SetShown;
using util::UiTextFunctions;

// Saturation 1 keeps the image's full colour and 0 turns it grey, which marks a step as not
// reached.
void Saturate(const std::shared_ptr<engine::Image>& i, bool on) {
    if (i) i->SetSaturation(on ? 1.0f : 0.0f);
}

}  // namespace

// ---- destiny ----

std::vector<ui::ModuleHandlerInfo> Window_NpcDestiny::ModuleHandlers() {
    return {UI_ME(Window_NpcDestiny, growth::Module_Awake)};
}
template <int N>
std::vector<ui::ModuleHandlerInfo> Window_NpcDestinyOf<N>::ModuleHandlers() {
    return {UI_ME(Window_NpcDestinyOf<N>, growth::Module_Awake)};
}

void Window_NpcDestiny::OnOpen() {
    const auto root = gameObject();
    excuteButton = root ? root->GetComponent<engine::Button>() : nullptr;
    points.clear();
    const auto records = boot::ConfigManager::GetAll<NpcPerfusionInfo>();
    const auto parent = root ? root->Find("Points") : nullptr;
    const int children = parent ? parent->transform()->childCount() : 0;
    // Children and records paired one to one, up to the shorter.
    for (int k = 0; k < children && k < static_cast<int>(records.size()); ++k) {
        const auto child = parent->transform()->GetChild(k);
        const auto go = child ? child->gameObject() : nullptr;
        // A gap on either side skips only that position; later children keep their own records
        // because both lists share the index k.
        if (!go || !records[static_cast<std::size_t>(k)]) continue;
        Point p;
        p.handle = std::make_shared<ui::ImageSliderAnim>(go->GetComponent<engine::Image>());
        p.node = go;
        p.info = records[static_cast<std::size_t>(k)];
        // Keyed by the record's ID, not the child's index, since RefreshPoint and Animate match
        // this key against the star level.
        points[p.info->ID] = p;
    }
    if (excuteButton) {
        // Dropping this window's earlier listener first keeps one click from sending several
        // requests after OnOpen has run more than once.
        excuteButton->onClick.RemoveListeners(this);
        // _npcId is read at the click, so the NPC chosen later in OnBecameVisible is the one
        // requested.
        excuteButton->onClick.AddListener([this] { Module_Npc::requestNpcPerfusion(_npcId); }, this, "OnPerfusion");
    }
}

void Window_NpcDestiny::OnBecameVisible(bool, bool, const ui::WindowArgs& args) {
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    // The pointer form of any_cast gives null for another type instead of throwing. The argument
    // must therefore be an NpcTypeID exactly; a plain integer is ignored and _npcId stays as it
    // was.
    if (!args.empty())
        if (const auto* id = std::any_cast<NpcTypeID>(&args[0])) _npcId = *id;
    const auto m = Module_Npc::instance();
    _npc = m ? m->GetTargetNpc(_npcId) : nullptr;
    for (auto& [lv, p] : points) RefreshPoint(p);
}

void Window_NpcDestiny::RefreshPoint(Point& point) {
    if (!_npc || !point.info) return;
    if (point.handle) point.handle->SliderValue(_npc->starProcess());
    // With a star level of 3 the points with IDs 1 to 3 are shown and 4 onwards are hidden; only
    // point 3 goes on to fill the cost labels.
    SetShown(point.node, _npc->starLv() >= point.info->ID);
    if (point.info->ID == _npc->starLv()) RefreshUI(point);
}

// Only the first cost entry is displayed. A point without costs shows 0 and 0, which counts as
// enough because the test is owned >= cost.
void Window_NpcDestiny::RefreshUI(const Point& point) {
    int32_t cost = 0, owned = 0;
    if (point.info && point.info->costs && !point.info->costs->empty()) {
        const auto& first = point.info->costs->front();
        cost = first.count;
        if (const auto equip = items::Module_Equip::instance()) owned = equip->GetPropCount(first.itemId);
    }
    UiTextFunctions::SetText(costLabel, std::to_string(cost));
    UiTextFunctions::SetText(ownLabel, std::to_string(owned));
    if (costLabel) costLabel->SetColor(ui::ColorGroup::GetColor(ui::ColorManagerType::IsMatrialEnough, owned >= cost));
}

void Window_NpcDestiny::_ME(core::ModuleEventOf<growth::Module_Awake>& e) {
    if (e.moduleEvent != "ResponseNpcPerfusion") return;
    // The activation answer carries the same name.
    const auto answer = std::dynamic_pointer_cast<net::ScNpcPerfusion>(e.msg);
    if (answer) ResponseControl(answer->result, answer->starLv, answer->startExp);
}

void Window_NpcDestiny::ResponseControl(uint8_t result, uint16_t starLv, uint32_t starExp) {
    // A refusal shows the text chosen by the result code and leaves the record and the sliders
    // untouched.
    if (result != 0) {
        global::Module_Global::ShowMessage(kPerfusionText, result, -1.0f);
        return;
    }
    if (!_npc) return;
    // The answer's star values go into the record before it is read.
    _npc->UpdateStar(starLv, starExp);
    // Level 2 with progress 0.75 moves point 2 to 0.75. Level 3 with progress 0 means that point 2
    // has just been filled, so point 2 runs up to 1.
    const float p = _npc->starProcess();
    const int32_t level = _npc->starLv();
    if (p != 0.0f) Animate(level, p);
    else Animate(level - 1, 1.0f);  // the answer completed a level; the next starts empty
}

void Window_NpcDestiny::Animate(int32_t level, float to) {
    const auto it = points.find(level);
    if (it == points.end() || !it->second.handle) return;
    const float from = it->second.handle->SliderValue();
    lastAnimLevel = level;
    // Speed01 acts as the time for a whole bar: going from 0.25 to 0.75 takes half of it.
    lastAnimDuration = std::fabs(to - from) * Speed01;
    // The animation may outlast the window, so the callback holds it weakly and does nothing once
    // it is gone.
    const std::weak_ptr<Window_NpcDestiny> weak = std::static_pointer_cast<Window_NpcDestiny>(shared_from_this());
    const auto done = [weak, level] {
        const auto w = weak.lock();
        if (!w) return;
        // The point is looked up again by level, because PoolReset or OnOpen may have emptied or
        // rebuilt the map while the slider moved.
        if (const auto p = w->points.find(level); p != w->points.end()) w->RefreshPoint(p->second);
    };
    // When no animation starts, done runs at once so that the point still takes its final state
    // from the record.
    if (!ui::SliderAnimControlCenter::PlayUniformSpeed(it->second.handle, from, to, Speed01, done)) done();
}

// Clearing the NPC and its ID keeps a reused window from starting with the previous NPC when it is
// shown without an argument.
void Window_NpcDestiny::PoolReset() {
    points.clear();
    excuteButton.reset();
    _npcId = NpcTypeID::None;
    _npc.reset();
    lastAnimLevel = 0;
    lastAnimDuration = 0;
    Window::PoolReset();
}

// ---- level-up ----

void Window_NpcUpLv::Widgets(ui::WidgetBinder& b) {
    b(m_npcIcon, "bg/left/npcicon");
    b(m_npcName, "bg/left/name");
    b(m_curStage, "bg/right/curStage");
    b(m_lvName1, "bg/right/curStage/name_1");
    b(m_lvName2, "bg/right/curStage/name_2");
    b(m_lvName3, "bg/right/curStage/name_3");
    b(m_curImage1, "bg/right/curStage/name_1/Image");
    b(m_curImage2, "bg/right/curStage/name_2/Image");
    b(m_curImage3, "bg/right/curStage/name_3/Image");
    b(m_arrow1, "bg/right/curStage/arrow");
    b(m_arrow2, "bg/right/curStage/arrow_1");
    b(m_nextStage, "bg/right/nextStage");
    b(m_lvName4, "bg/right/nextStage/name_1");
    b(m_lvName5, "bg/right/nextStage/name_2");
    b(m_lvName6, "bg/right/nextStage/name_3");
    b(m_curImage4, "bg/right/nextStage/name_1/Image");
    b(m_curImage5, "bg/right/nextStage/name_2/Image");
    b(m_curImage6, "bg/right/nextStage/name_3/Image");
    b(m_arrow3, "bg/right/nextStage/arrow");
    b(m_arrow4, "bg/right/nextStage/arrow_1");
    b(m_unlockSystem, "bg/right/unlockText");
    b(m_nextArrow, "bg/right/arrow");
}

void Window_NpcUpLv::ShowUpWindow(const std::shared_ptr<NpcMessage>& msg, int32_t unlockSystem,
                                  std::function<void(const std::shared_ptr<NpcMessage>&)> callback) {
    // Without a record nothing opens and the callback is not called.
    if (!msg) return;
    m_msg = msg;
    m_unlockType = unlockSystem;
    m_callback = std::move(callback);
    // Showing comes last because OnBecameVisible reads m_msg and Close reads the callback.
    ui::Window::ShowAsync(kName);
}

void Window_NpcUpLv::OnOpen() {
    const auto root = gameObject();
    m_bgBtn = root ? root->GetComponent<engine::Button>() : nullptr;
    if (m_bgBtn) {
        m_bgBtn->onClick.RemoveAllListeners();
        m_bgBtn->onClick.AddListener([this] { Close(); }, this, "Close");
    }
    if (root) {
        UiTextFunctions::SetText(root->Find("bg/left/tittle"), Module_Npc::kNpcUIText, 2);
        UiTextFunctions::SetText(root->Find("bg/right/arrow/text"), Module_Npc::kNpcUIText, 3);
    }
}

void Window_NpcUpLv::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    if (m_msg) RefreshWindow(*m_msg);
}

void Window_NpcUpLv::RefreshWindow(const NpcMessage& msg) {
    UiTextFunctions::SetText(m_npcName, msg.name());
    if (msg.npcInfo()) ui::AtlasHelper::SetShared(m_npcIcon, msg.npcInfo()->allbodyicon);
    UiTextFunctions::SetText(m_curStage, msg.curStageName());
    // The size check guards the three fixed indexes; a shorter list leaves the labels as they are.
    if (const auto names = msg.belongStageName(); names.size() >= 3) {
        UiTextFunctions::SetText(m_lvName1, names[0]);
        UiTextFunctions::SetText(m_lvName2, names[1]);
        UiTextFunctions::SetText(m_lvName3, names[2]);
    }
    if (m_arrow1 && m_arrow2) {
        // Three levels make a stage, and the remainder gives the step within it. Level 4 gives 1:
        // first image, both arrows grey. Level 5 gives 2: second image, first arrow coloured.
        // Level 6 gives 0: third image, second arrow coloured.
        const int32_t r = msg.fetterLv() % 3;
        Saturate(m_arrow1, r == 2);
        Saturate(m_arrow2, r == 0);
        SetShown(m_curImage1, r == 1);
        SetShown(m_curImage2, r == 2);
        SetShown(m_curImage3, r == 0);
    }
    // At the last stage there is nothing to preview, so the right-hand column and the arrow to it
    // are hidden and their texts are not asked for.
    const bool next = msg.fetterStage() < msg.maxFetterStage();
    SetShown(m_nextStage, next);
    SetShown(m_nextArrow, next);
    if (next) {
        UiTextFunctions::SetText(m_nextStage, NpcMessage::GetCurStageName(msg.fetterStage() + 1));
        if (const auto names = NpcMessage::GetCurStageNames(msg.fetterStage() + 1); names.size() >= 3) {
            UiTextFunctions::SetText(m_lvName4, names[0]);
            UiTextFunctions::SetText(m_lvName5, names[1]);
            UiTextFunctions::SetText(m_lvName6, names[2]);
        }
        // No step of the next stage has been reached, so its arrows are grey and its images
        // hidden.
        if (m_arrow3 && m_arrow4) {
            Saturate(m_arrow3, false);
            Saturate(m_arrow4, false);
            SetShown(m_curImage4, false);
            SetShown(m_curImage5, false);
            SetShown(m_curImage6, false);
        }
    }
    // Zero means that nothing was unlocked; another value is also the index of the line within
    // kUnlockText.
    SetShown(m_unlockSystem, m_unlockType != 0);
    if (m_unlockType != 0) UiTextFunctions::SetText(m_unlockSystem, kUnlockText, m_unlockType);
}

void Window_NpcUpLv::Close() {
    Hide(true, false, 1.0f);
    // The window is told to hide before the callback runs, so whatever the callback starts follows
    // the hide request.
    if (m_callback) m_callback(m_msg);
}

// ---- good feeling ----

void Window_GoodFeeling::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    global::Module_Global::ShowGlobalLayerDefault(1, false);
    const auto player = player::Module_Player::instance();
    const int32_t proto = player ? player->proto() : 0;
    // A proto of 2 loads "dialog_avatar_player_02_01"; without a player module the number is 0.
    if (avatar) ui::UIDynamicImage::LoadImage(avatar, util::Util::Format("dialog_avatar_player_0{0}_01", proto), {});
}

// The template argument gives each numbered layout name a window class of its own, so a further
// numbered layout needs its own line here.
void RegisterNpcWindows() {
    ui::RegisterWindow<Window_NpcDestiny>(Window_NpcDestiny::kName);
    ui::RegisterWindow<Window_NpcDestinyOf<1>>("window_npcdestiny1");
    ui::RegisterWindow<Window_NpcDestinyOf<2>>("window_npcdestiny2");
    ui::RegisterWindow<Window_NpcDestinyOf<3>>("window_npcdestiny3");
    ui::RegisterWindow<Window_NpcDestinyOf<4>>("window_npcdestiny4");
    ui::RegisterWindow<Window_NpcDestinyOf<5>>("window_npcdestiny5");
    ui::RegisterWindow<Window_NpcDestinyOf<6>>("window_npcdestiny6");
    ui::RegisterWindow<Window_NpcDestinyOf<7>>("window_npcdestiny7");
    ui::RegisterWindow<Window_NpcUpLv>(Window_NpcUpLv::kName);
    ui::RegisterWindow<Window_GoodFeeling>(Window_GoodFeeling::kName);
}

}  // namespace npc
