/*
 * Plays a story as dialogue in front of a 3D stage: characters, models, a dimming mask and a
 * camera hang below one root node, while a UI panel shows the text. For each step,
 * OnUpdatePerStorySuccess sets up the stage with new characters still hidden. HandleDelayContext
 * then starts the text and reveals the characters. Once the text reaches its End state, a click,
 * fast forward or a textless step leads to OnDialogEnd, which moves on or opens a window and waits
 * for it. Highlighting works through render queues placed around that of the mask.
 */
#include "features/story/TheatreStory.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/creature/Creature.h"
#include "combat/view/CreatureBehaviour.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/assets/AssetObject.h"
#include "engine/scene/Camera.h"
#include "engine/scene/CameraShake.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Material.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Tween.h"
#include "features/home/Level_Home.h"
#include "features/home/Module_Home.h"
#include "features/records/PropItemInfo.h"
#include "features/login/RoleWindows.h"
#include "core/EventManager.h"
#include "level/Level.h"
#include "settings/SettingsManager.h"
#include "stage/Module_PVE.h"
#include "ui/AtlasHelper.h"
#include "ui/ShowCreatureInfo.h"
#include "ui/UIDynamicImage.h"
#include "ui/UIManager.h"
#include "ui/tween/MotionWidgets.h"
#include "ui/window/Window.h"
#include "util/SceneTree.h"
#include "util/TextLookup.h"
#include "features/story/StoryParts.h"

namespace story {

namespace {

constexpr int kBackgroundLayer = 8;
// Child node names indexed by quality minus one, so quality 3 picks index 2, "blue". ShowProp
// loops over exactly six entries here and in the rune list.
const char* const kQualityBgNames[] = {"backgroud", "green", "blue", "purple", "golden", "orange"};
// The same scheme for runes, indexed by star minus one: a rune with 5 stars shows "qualityGold".
const char* const kRuneBgNames[] = {"qualityWhite",  "qualityGreen", "qualityBlue",
                                    "qualityPurple", "qualityGold",  "qualityOrange"};

// Accepts null, so the many optional nodes of the prefab can be switched without a check at each
// call.
void Show(const std::shared_ptr<engine::GameObject>& obj, bool show) {
    if (obj) obj->SetActive(show);
}

// Takes the first placement stored under an index. Null covers a missing table, index or empty
// list alike, and callers then leave the object's placement unchanged.
std::shared_ptr<ui::ShowCreatureInfo::SizeAndPos> PointOf(const std::shared_ptr<const ui::ShowCreatureInfo>& info,
                                                          int32_t index) {
    if (!info) return nullptr;
    auto entry = info->GetDataByIndex(index);
    if (!entry || !entry->data || entry->data->empty()) return nullptr;
    return entry->data->front();
}

// The reference for the stage's drawing order, where a higher queue draws later. If it were 3000,
// dimmed characters would use 2999, the mask 3000, lit characters 3001 and the background 3010.
int MaskQueue() { return boot::GeneralConfigInfo::sstoryMaskRenderQueue(); }

}  // namespace

// ---------------- the stage's characters ----------------

TheatreStoryNpc::TheatreStoryNpc(int32_t posId, std::shared_ptr<combat::Creature> creature,
                                 std::shared_ptr<const StoryNpc> info)
    : currentPosId(posId), npcCreature(std::move(creature)), npcInfo(std::move(info)) {
    // A new character starts hidden; DoEnterAnimation relies on this inactive state to tell a
    // first entry from a character already on stage.
    if (npcCreature && npcCreature->gameObject()) npcCreature->gameObject()->SetActive(false);
    InitAllMaterial();
}

std::shared_ptr<engine::Transform> TheatreStoryNpc::cretureTrans() const {
    return npcCreature ? npcCreature->transform() : nullptr;
}

std::shared_ptr<engine::GameObject> TheatreStoryNpc::m_modelObj() const {
    return npcCreature ? npcCreature->model() : nullptr;
}

bool TheatreStoryNpc::visible() const {
    return npcCreature && npcCreature->gameObject() && npcCreature->gameObject()->activeSelf();
}

// Records the queue each material has before any highlighting, which SetRenderQueue(-1) later
// restores. Only skinned renderers on direct children of the model are looked at.
void TheatreStoryNpc::InitAllMaterial() {
    m_npcMats.clear();
    auto model = m_modelObj();
    if (!model) return;
    for (const auto& child : model->children()) {
        auto renderer = child ? child->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
        if (!renderer) continue;
        for (const auto& mat : renderer->sharedMaterials) {
            if (!mat) {
                core::Logger::LogError("model {0} transform {1} material is null", npcInfo ? npcInfo->mode : "",
                                       child->name());
                continue;
            }
            // Several body parts can use one material; it is recorded once, with its first seen
            // queue.
            const bool known =
                std::any_of(m_npcMats.begin(), m_npcMats.end(), [&](const auto& e) { return e.first == mat; });
            if (!known) m_npcMats.emplace_back(mat, mat->renderQueue);
        }
    }
}

// A negative queue means "put back the recorded one"; any other value is applied to all of the
// character's materials.
void TheatreStoryNpc::SetRenderQueue(int queue) {
    for (auto& [mat, recorded] : m_npcMats)
        if (mat) mat->renderQueue = queue < 0 ? recorded : queue;
}

// Places the creature's active root node, not the creature's own transform. The leaving slide
// moves that outer transform instead, so the two offsets add up.
void TheatreStoryNpc::SetNpcPosition() {
    auto info = boot::ConfigManager::Get<ui::ShowCreatureInfo>(StoryConst::THEATRE_PLAYER_POS_POINT_ID);
    auto point = PointOf(info, currentPosId);
    auto node = npcCreature ? npcCreature->activeRootNode() : nullptr;
    if (!point || !node) return;
    node->transform()->SetLocalPosition(point->pos);
    node->transform()->SetLocalEulerAngles(point->rotation);
}

// The new id is kept even if the table has no such point, so HandleCreateNpc does not try the same
// move again on the next step.
void TheatreStoryNpc::ChangePosition(int32_t posId) {
    currentPosId = posId;
    SetNpcPosition();
}

void TheatreStoryNpc::PlayIdleAnim() { PlayAnimaton("StateNpcIdle"); }

void TheatreStoryNpc::PlayAnimaton(const std::string& state) {
    auto machine = npcCreature ? npcCreature->stateMachine() : nullptr;
    if (!machine) return;
    // Asking for the state that is already running changes nothing, so a looping animation does
    // not restart at every step.
    if (machine->currentState && machine->currentState->name == state) return;
    core::Logger::LogDetail("npc:{0} player state:{1}", npcInfo ? npcInfo->ID : 0, state);
    machine->TranslateTo(state, false);
}

void TheatreStoryNpc::DoEnterAnimation() {
    auto obj = npcCreature ? npcCreature->gameObject() : nullptr;
    // A character that is already visible returns here, so being listed again in a later step
    // neither resets it to idle nor interrupts its animation.
    if (!obj || obj->activeSelf()) return;
    obj->SetActive(true);
    PlayIdleAnim();
}

// Runs after GetLeaveNpcList has taken the character off the stage's list, so from here on nothing
// else destroys the creature; both paths must end in Destroy.
void TheatreStoryNpc::DoLeaveAnimation() {
    // A local copy that the tween's completion callback captures. It keeps the creature alive
    // during the slide, although this TheatreStoryNpc may already be gone.
    auto creature = npcCreature;
    if (!creature) return;
    if (leaveDir == EnumTheatreNpcLeaveType::DispearImme) {
        creature->Destroy();
        return;
    }
    // The view is switched off before the slide, because the tween below writes the transform
    // directly.
    if (auto view = view::CreatureBehaviour::Of(*creature)) view->SetEnabled(false);
    auto trans = creature->transform();
    if (!trans) return creature->Destroy();
    // Leaving to the right runs toward negative local x. With a distance of 4 and a start at x =
    // 1, the slide passes x = -1 halfway and ends at -3; to the left it ends at 5.
    const float dx = leaveDir == EnumTheatreNpcLeaveType::LeaveToRight ? -StoryConst::THEATRE_NPC_LEAVE_DIS
                                                                       : StoryConst::THEATRE_NPC_LEAVE_DIS;
    const engine::Vector3 from = trans->localPosition();
    std::weak_ptr<engine::Transform> weak = trans;
    engine::Tween::To(
        boot::GeneralConfigInfo::snpcLeaveTime(),
        [weak, from, dx](float p) {
            if (auto t = weak.lock()) t->SetLocalPosition({from.x + dx * p, from.y, from.z});
        },
        creature->gameObject())
        ->SetEase(engine::Ease::Linear)
        .OnComplete([creature] { creature->Destroy(); });
}

// ---------------- creation ----------------

bool TheatreStory::IsOpenableWindow(const std::string& name) {
    // The only windows a story step may open. OpenWindow logs any other name and goes on to the
    // next step.
    static const std::set<std::string, std::less<>> kOpenable = {login::Window_Sex::kName,
                                                                 login::Window_Profession::kName,
                                                                 login::Window_Name::kName, "window_home"};
    return kOpenable.count(name) > 0;
}

// Resolves the prefab's nodes by path and builds the stage once. Most nodes may be missing, which
// later code handles by checking for null.
void TheatreStory::InitComponent() {
    auto root = gameObject();
    m_rolePanel = root->Find("panel_scenario");
    m_blurMask = root->Find("panel_scenario/blurmask");
    if (!m_blurMask) core::Logger::LogError("m_blurMask cannot be finded....");
    else Show(m_blurMask, false);
    m_maskPanel = root->Find("panel_mask");
    if (m_maskPanel) m_maskGroup = m_maskPanel->GetComponent<engine::CanvasGroup>();
    // The black screen fades through this group's alpha, so one is added when the prefab has none.
    if (m_maskPanel && !m_maskGroup) m_maskGroup = m_maskPanel->AddComponent<engine::CanvasGroup>();
    m_maskBg = Find<engine::Button>(root, "mask");
    m_nameText = Find<engine::Text>(root, "panel_dialog/background/panel_name/text_name");
    m_contentText = Find<engine::Text>(root, "panel_dialog/background/panel_content/content");
    m_arrowTrans = root->Find("panel_dialog/background/button_next");
    m_dialog = root->Find("panel_dialog");
    if (m_dialog) {
        m_storyDialogCg = m_dialog->GetComponent<engine::CanvasGroup>();
        if (!m_storyDialogCg) m_storyDialogCg = m_dialog->AddComponent<engine::CanvasGroup>();
        m_storyDialogCg->SetAlpha(1.0f);
    }
    m_contentBg = root->Find("panel_dialog/background");
    m_playerImg = root->Find("panel_dialog/background/player");
    m_fastForwardBtn = Find<engine::Button>(root, "fast_forward_btn");
    m_normalBtn = Find<engine::Button>(root, "normalplay_btn");
    Show(m_maskPanel, false);
    // The order of the next five calls matters: the point tables place the mask and the camera,
    // both are parented to the NPC root, and the background is a child of the camera.
    LoadAllShowCreatureInfoData();
    CreateNpcRoot();
    CreateMask();
    InitRenderCamera();
    CreateBackground();
    m_propParent = root->Find("getwupin");
    m_propPreafab = root->Find("getwupin/frame");
    // This cell is only the template for CreateProp's copies. It sits below the same parent as
    // they do, so it must stay hidden when that parent is shown.
    Show(m_propPreafab, false);
    m_propItems.clear();
    LabelSpeedButtons();
    // OnDestroy removes the listener with a handler built from the same object, method and event
    // name; change both places together.
    core::EventManager::AddEventListener(settings::SettingsManager::kVideoSettingsUpdate,
                                         core::Handler(this, &TheatreStory::OnVideoSettingsChanged,
                                                       settings::SettingsManager::kVideoSettingsUpdate));
}

void TheatreStory::OnVideoSettingsChanged(core::Event_&) {
    if (m_renderCamera) settings::SettingsManager::ApplyVideoSettings(m_renderCamera);
}

// Both speed buttons call the same toggle, so either one flips the current speed.
void TheatreStory::AddEvent() {
    if (m_maskBg) m_maskBg->onClick.AddListener([this] { OnContextBgClick(); }, this, "OnContextBgClick");
    for (const auto& b : {m_fastForwardBtn, m_normalBtn})
        if (b) b->onClick.AddListener([this] { SwitchFastForward(); }, this, "SwitchFastForward");
}

// Looks up the three placement tables once for this component. A table that is missing stays null,
// which PointOf accepts.
void TheatreStory::LoadAllShowCreatureInfoData() {
    m_npcPointInfo = boot::ConfigManager::Get<ui::ShowCreatureInfo>(StoryConst::THEATRE_PLAYER_POS_POINT_ID);
    m_cameraPointInfo = boot::ConfigManager::Get<ui::ShowCreatureInfo>(StoryConst::THEATRE_CAMERA_POS_POINT_ID);
    m_modelPointInfo = boot::ConfigManager::Get<ui::ShowCreatureInfo>(StoryConst::THEATRE_MODEL_POS_POINT_ID);
}

void TheatreStory::CreateNpcRoot() {
    // The pointer can outlast the scene object, for example after a level change, so it counts
    // only while the object is live. Otherwise the root is looked up by name below the current
    // level and created only if absent.
    if (m_npcRoot && engine::Live(m_npcRoot)) return;
    auto levelRoot = level::Level::currentRoot();
    m_npcRoot = levelRoot ? levelRoot->FindChild("story_npc_root") : nullptr;
    if (!m_npcRoot) m_npcRoot = engine::GameObject::CreateChild(levelRoot, "story_npc_root");
    // Shifts the whole stage along x. DataTheatry sets the root back to the origin when it opens.
    m_npcRoot->transform()->SetLocalPosition({ROOT_POSITION, 0, 0});
    m_npcRoot->transform()->SetLocalEulerAngles({0, 180, 0});
}

void TheatreStory::CreateMask() {
    if (!m_npcRoot) return;
    // The mask is reused if an earlier theatre left one below the same root; this lookup depends
    // on the name set further down.
    m_theatreMask = m_npcRoot->FindChild(StoryConst::THEATRE_MASK_ASSET_NAME);
    if (!m_theatreMask) {
        m_theatreMask = level::Level::GetPreloadObjectStatic(StoryConst::THEATRE_MASK_ASSET_NAME, true);
        if (m_theatreMask) {
            m_theatreMask->transform()->SetParent(m_npcRoot->transform(), false);
            // An instantiated object may carry another name, and without this rename the lookup
            // above would not find it and a second mask would be created.
            m_theatreMask->SetName(StoryConst::THEATRE_MASK_ASSET_NAME);
        }
    }
    if (!m_theatreMask) return;
    if (auto point = PointOf(m_npcPointInfo, kMaskPointIndex)) {
        auto t = m_theatreMask->transform();
        t->SetLocalPosition(point->pos);
        t->SetLocalEulerAngles(point->rotation);
        // For the mask the point's size is a scale in x and y; for camera points the same field
        // holds the far clip distance.
        t->SetLocalScale({point->size, point->size, 1});
    }
    if (auto renderer = m_theatreMask->GetComponent<engine::Renderer>()) {
        // The mask gets a material of its own, so SetMaskColor and the queue set here do not alter
        // the material that came with the asset.
        if (!m_theatryMaskMat) m_theatryMaskMat = std::make_shared<engine::Material>();
        m_theatryMaskMat->renderQueue = MaskQueue();
        renderer->sharedMaterials = {m_theatryMaskMat};
    }
}

// Borrows the camera object that Module_Story holds and hangs it below the NPC root. Closing the
// story hides this object rather than destroying it, because the module keeps it for later
// stories.
void TheatreStory::InitRenderCamera() {
    auto m = Module_Story::instance();
    m_npcCameraTrans = m ? m->npcCameraTrans : nullptr;
    if (!m_npcCameraTrans || !m_npcRoot) return;
    m_npcCameraTrans->transform()->SetParent(m_npcRoot->transform(), false);
    m_renderCamera = m_npcCameraTrans->GetComponent<engine::Camera>();
    // The camera object is shared between stories, so the check stops each new one from adding
    // another shake component.
    if (!m_npcCameraTrans->GetComponent<engine::CameraShake>()) m_npcCameraTrans->AddComponent<engine::CameraShake>();
    if (!m_renderCamera) return;
    m_renderCamera->depth = 1;
    // Adds the stage layer's bit and keeps the layers the camera already draws; CreateModel puts
    // its models on this layer.
    m_renderCamera->cullingMask |= 1 << kStageLayer;
    if (auto point = PointOf(m_cameraPointInfo, StoryConst::THEATRE_CAMREA_POS_POINT_INDEX)) {
        m_npcCameraTrans->transform()->SetLocalPosition(point->pos);
        m_npcCameraTrans->transform()->SetLocalEulerAngles(point->rotation);
        m_renderCamera->farClipPlane = point->size;
    }
    // Remembered so that UpdateBackgroundQuad can tell when the camera's view has changed.
    m_cameraFarClip = m_renderCamera->farClipPlane;
    m_cameraFoV = m_renderCamera->fieldOfView;
    m_cameraSize = m_renderCamera->orthographicSize;
}

// Builds the background as a child of the camera, so it follows each change of camera position. It
// stays hidden until a step names an image.
void TheatreStory::CreateBackground() {
    if (!m_npcCameraTrans) return;
    m_backRender = m_npcCameraTrans->FindChild("background");
    if (!m_backRender) {
        m_backRender = engine::GameObject::CreateChild(m_npcCameraTrans, "background");
        m_backRender->SetLayer(kBackgroundLayer);
    }
    if (!m_backgroundMaterial) {
        m_backgroundMaterial = std::make_shared<engine::Material>("ZUMK/Effect/Story Background");
        m_backgroundMaterial->renderQueue = MaskQueue() + 10;
    }
    if (!m_backRender->GetComponent<engine::MeshFilter>()) m_backRender->AddComponent<engine::MeshFilter>();
    auto renderer = m_backRender->GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = m_backRender->AddComponent<engine::MeshRenderer>();
    renderer->sharedMaterials = {m_backgroundMaterial};
    // Has to be forced: InitRenderCamera has just stored the camera's current values, so a plain
    // call would see no change and leave the quad without a mesh.
    UpdateBackgroundQuad(true);
    m_backRender->SetActive(false);
    // With no name remembered, the first step's background counts as new and is loaded.
    m_currentBack.clear();
}

// Called every frame, but the mesh is rebuilt only when the far clip, field of view or
// orthographic size differs from the last build, or when forced.
void TheatreStory::UpdateBackgroundQuad(bool force) {
    if (!m_renderCamera || !m_backRender) return;
    if (!force && m_renderCamera->farClipPlane == m_cameraFarClip && m_renderCamera->fieldOfView == m_cameraFoV &&
        m_renderCamera->orthographicSize == m_cameraSize)
        return;
    m_cameraFarClip = m_renderCamera->farClipPlane;
    m_cameraFoV = m_renderCamera->fieldOfView;
    m_cameraSize = m_renderCamera->orthographicSize;
    auto filter = m_backRender->GetComponent<engine::MeshFilter>();
    if (!filter) return;
    if (!m_backgroundQuad) m_backgroundQuad = std::make_shared<engine::Mesh>();
    filter->sharedMesh = m_backgroundQuad;
    // The view at depth d, seen from a camera at the origin looking along +z: the quad fills it just inside the
    // far clip plane, widened by e of the view width on each side when the UI is narrower than the widest aspect.
    const float uiAspect = ui::UIManager::aspect();
    // With a widest aspect of 2.4 and a UI aspect of 1.6, e is (1.5 - 1) * 0.5 = 0.25, so the quad
    // runs from -0.25 to 1.25 in view widths. An aspect of zero gives no widening.
    const float e = uiAspect > 0 ? (boot::GeneralConfigInfo::smaxAspectRatio() / uiAspect - 1.0f) * 0.5f : 0.0f;
    const float d = m_cameraFarClip - 0.1f;
    const float w = static_cast<float>(m_renderCamera->pixelWidth()),
                h = static_cast<float>(m_renderCamera->pixelHeight());
    // A camera that reports no pixel size yet is treated as square, which avoids a division by
    // zero.
    const float camAspect = w > 0 && h > 0 ? w / h : 1.0f;
    // A perspective view grows with depth: with a 60 degree field of view and d = 100, half the
    // height is 100 * tan(30°), about 57.7. An orthographic view has the same height at every
    // depth.
    const float halfH = m_renderCamera->orthographic
                            ? m_renderCamera->orthographicSize
                            : d * std::tan(m_renderCamera->fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    const float halfW = halfH * camAspect;
    // Turns view coordinates from 0 to 1 into local ones centred on the camera axis: vx = 0.5
    // gives 0, vx = 1 gives halfW and vx = 1.25 gives 1.5 * halfW.
    const auto at = [&](float vx, float vy) { return engine::Vector3{(vx * 2 - 1) * halfW, (vy * 2 - 1) * halfH, 0}; };
    // The corners are bottom right, top left, bottom left and top right. The triangle indices and
    // the texture coordinates below depend on this order; both triangles wind clockwise as the
    // camera sees them.
    m_backgroundQuad->vertices = {at(1 + e, 0), at(-e, 1), at(-e, 0), at(1 + e, 1)};
    m_backgroundQuad->SetSubMeshCount(1);
    m_backgroundQuad->SetTriangles({0, 2, 1, 1, 3, 0}, 0);
    m_backgroundQuad->uv = {{1, 0}, {0, 1}, {0, 0}, {1, 1}};
    m_backRender->transform()->SetLocalPosition({0, 0, d});
}

// Drops the object together with its mesh and material, and forgets the image name so that a
// rebuilt background loads its picture again.
void TheatreStory::DestroyBackground() {
    if (m_backRender) engine::Destroy(m_backRender);
    m_backRender.reset();
    m_backgroundQuad.reset();
    m_backgroundMaterial.reset();
    m_currentBack.clear();
}

// ---------------- opening and closing ----------------

void TheatreStory::OnOpenStory() {
    // The base opens first, then the stage returns to its starting state. Dialogue and role panel
    // stay hidden: the panel until the fade-in is done, the dialogue until a step has text.
    BaseStory::OnOpenStory();
    SetDefalutBg();
    Show(m_npcCameraTrans, true);
    Show(m_theatreMask, true);
    Show(m_dialog, false);
    Show(m_rolePanel, false);
    // The root can be shared with a DataTheatry under the same level, which moves it to the
    // origin, so the offset is set again at every opening.
    if (m_npcRoot) m_npcRoot->transform()->SetLocalPosition({ROOT_POSITION, 0, 0});
    SetBackground();
    // Forgets the answer id of an earlier run; otherwise it would open at the end of a story that
    // names none.
    m_openAnserId = 0;
}

void TheatreStory::OnUIFadeInComplete() {
    BaseStory::OnUIFadeInComplete();
    Show(m_rolePanel, true);
    SetMaskColor();
}

// Hides the stage camera and ends the shaking on every camera, not only the stage's, so no shake
// outlasts the story.
void TheatreStory::OnCloseStory() {
    BaseStory::OnCloseStory();
    Show(m_npcCameraTrans, false);
    for (const auto& cam : engine::Camera::allCameras())
        if (auto shake = cam && cam->gameObject() ? cam->gameObject()->GetComponent<engine::CameraShake>() : nullptr)
            shake->Shake(0, 0);
}

// While the theatre is enabled, its own camera replaces the level's main camera; OnDisable
// switches that one back on. The quad is checked first because no Update ran while the component
// was off.
void TheatreStory::OnEnable() {
    SetMainCameraEnable(false);
    if (m_npcCameraTrans) {
        UpdateBackgroundQuad(false);
        Show(m_npcCameraTrans, true);
    }
}

// Characters and models go as soon as the theatre is disabled. The mask, camera and background
// stay for the next time it is enabled.
void TheatreStory::OnDisable() {
    BaseStory::OnDisable();
    SetMainCameraEnable(true);
    DestoryNpc();
    DestoryModels();
}

void TheatreStory::Update() {
    BaseStory::Update();
    UpdateBackgroundQuad(false);
}

void TheatreStory::OnDestroy() {
    core::EventManager::RemoveEventListener(settings::SettingsManager::kVideoSettingsUpdate,
                                            core::Handler(this, &TheatreStory::OnVideoSettingsChanged,
                                                          settings::SettingsManager::kVideoSettingsUpdate));
    DestoryModels();
    // The quad is a child of the camera object that Module_Story also holds, so it would not go
    // away with this component by itself.
    DestroyBackground();
}

// Clears what belonged to the last step. Prize cells are only hidden, to be used again, and hiding
// their parent also lets CheckAutoNextDialog advance by itself again.
void TheatreStory::ResetPerStoryItem() {
    BaseStory::ResetPerStoryItem();
    if (m_nameText) m_nameText->SetText({});
    if (m_contentText) m_contentText->SetText({});
    Show(m_arrowTrans, false);
    for (const auto& cell : m_propItems) Show(cell, false);
    Show(m_propParent, false);
}

// Sets the frame used until a step names its own. A step without a frame keeps the one shown last
// and does not come back to this default.
void TheatreStory::SetDefalutBg() {
    if (m_contentBg) ui::UIDynamicImage::LoadImage(m_contentBg, StoryConst::DEFALUT_CONTENT_BG, nullptr);
}

// ---------------- the step ----------------

void TheatreStory::OnUpdatePerStorySuccess() {
    BaseStory::OnUpdatePerStorySuccess();
    SetMaskColor();
    SetBackground();
    SetStoryContextTexture();
    ShowBlackMask();
    // Characters are created or moved here but new ones stay invisible; HandleShowNpc reveals them
    // together with the text.
    HandleCreateNpc();
    HandleHideNpc();
    HandleDialogBg();
    // Models are created inactive, and SetModelPos places and activates them, so it has to follow.
    CreateModel();
    SetModelPos();
    SetCameraPos();
    // The last step with an answer id of at least 1 wins; the answer opens only when the story has
    // no further step to show.
    if (auto item = storyItem(); item && item->answerId >= 1) m_openAnserId = item->answerId;
    StartCheckWhenItemRefresh();
}

// The colour comes from the current step, so it is applied at each step and again once the UI has
// faded in.
void TheatreStory::SetMaskColor() {
    auto item = storyItem();
    if (item && m_theatryMaskMat) m_theatryMaskMat->SetColor("_Color", item->maskColor);
}

// A step that names no background, or the one already shown, leaves the picture as it is.
void TheatreStory::SetBackground() {
    auto item = storyItem();
    if (!m_backRender || !item || !item->background || item->background->empty() || *item->background == m_currentBack)
        return;
    m_currentBack = *item->background;
    // The callback keeps its own copy of the name. If step 1 asks for A and step 2 for B before A
    // has arrived, the answer for A no longer matches m_currentBack and is dropped.
    const std::string wanted = m_currentBack;
    std::weak_ptr<engine::GameObject> back = m_backRender;
    auto mat = m_backgroundMaterial;
    if (level::Level::current && level::Level::current->FindPreloadObject(wanted)) {
        level::Level::PrepareAssetStatic(wanted, [this, back, mat, wanted](const level::PreloadObject* found) {
            auto b = back.lock();
            // The quad's weak pointer is tested first, so the callback returns before reading this
            // component's fields once the background has been destroyed.
            if (!b || wanted != m_currentBack) return;
            auto tex = found ? std::dynamic_pointer_cast<engine::TextureAsset>(found->asset) : nullptr;
            if (tex && mat) mat->SetTexture("_MainTex", tex->texture);
            b->SetActive(true);
        });
    } else {
        // An image that was not preloaded only makes the quad visible, with whatever texture its
        // material already holds.
        m_backRender->SetActive(true);
    }
}

// The portrait is hidden when the step has none, while a missing dialogue frame keeps the previous
// one.
void TheatreStory::SetStoryContextTexture() {
    auto item = storyItem();
    if (!item) return;
    const std::string icon = item->playerIconDetail();
    Show(m_playerImg, !icon.empty());
    if (item->contentBg && !item->contentBg->empty() && m_contentBg)
        ui::UIDynamicImage::LoadImage(m_contentBg, *item->contentBg, nullptr);
    if (!icon.empty() && m_playerImg) ui::UIDynamicImage::LoadImage(m_playerImg, icon, nullptr);
}

void TheatreStory::ShowBlackMask() {
    auto item = storyItem();
    if (!item || !item->blackData || !m_maskPanel || !m_maskGroup) return;
    const auto& black = *item->blackData;
    // Zero means the step says nothing about the black screen, so the state left by an earlier
    // step stays.
    if (black.isBlackScreen == 0) return;
    // A fade still running from an earlier step must stop first; its completion could hide the
    // panel that this step is about to show.
    if (m_maskTween) m_maskTween->Kill();
    m_maskTween.reset();
    std::weak_ptr<engine::CanvasGroup> group = m_maskGroup;
    if (black.blackScreen()) {
        m_maskPanel->SetActive(true);
        if (black.immediately()) return m_maskGroup->SetAlpha(1.0f);
        m_maskGroup->SetAlpha(0.0f);
        m_maskTween = engine::Tween::To(
            StoryConst::MASK_PANEL_ALPHA_DURACTION,
            [group](float p) {
                if (auto g = group.lock()) g->SetAlpha(p);
            },
            m_maskPanel);
        m_maskTween->SetUpdate(true).OnComplete([group] {
            // Ends exactly on full black, whatever progress value the last update had.
            if (auto g = group.lock()) g->SetAlpha(1.0f);
        });
    } else {
        if (black.immediately()) {
            m_maskGroup->SetAlpha(0.0f);
            return m_maskPanel->SetActive(false);
        }
        // This branch does not activate the panel, so the fade is visible only if an earlier step
        // turned the screen black.
        m_maskGroup->SetAlpha(1.0f);
        std::weak_ptr<engine::GameObject> panel = m_maskPanel;
        m_maskTween = engine::Tween::To(
            StoryConst::MASK_PANEL_ALPHA_DURACTION,
            [group](float p) {
                if (auto g = group.lock()) g->SetAlpha(1.0f - p);
            },
            m_maskPanel);
        m_maskTween->SetUpdate(true).OnComplete([panel] {
            // The panel is switched off only after the fade, since an inactive panel would cut the
            // fade short.
            if (auto p = panel.lock()) p->SetActive(false);
        });
    }
}

// Steps without text hide the dialogue box; CheckAutoNextDialog uses the same test to let them
// pass without a click.
void TheatreStory::HandleDialogBg() {
    auto item = storyItem();
    Show(m_dialog, item && item->content && !item->content->empty());
}

// The second half of a step: the text starts and the characters appear, take their highlight and
// play their states.
void TheatreStory::HandleDelayContext() {
    BaseStory::HandleDelayContext();
    HandleDialogBg();
    auto m = Module_Story::instance();
    DoContentTextAnim(m_contentText, m ? m->GetReplaceContent() : std::string());
    // Must come before HandlePlayNpcState: a character that enters here is set to idle, which
    // would replace the animation the step asks for.
    HandleShowNpc();
    HandleHighLightNpc();
    HandlePlayNpcState();
    HandleNpcName();
    ShowProp();
}

// Requests the step's items and shows them in reused cells. While they are visible, fast forward
// waits for a click.
void TheatreStory::ShowProp() {
    auto item = storyItem();
    if (!item || !item->giveDatas || item->giveDatas->empty()) return;
    Show(m_propParent, true);
    if (auto m = Module_Story::instance()) m->RequestProp(storyId(), item->giveDatas);
    // Caps only the display: with a limit of 4 and 6 granted items, 4 cells are shown, but the
    // request above carried all 6.
    const auto n = static_cast<int32_t>(std::min<std::size_t>(item->giveDatas->size(), MAX_DISPLAY_PROP_COUNT));
    CreateProp(n);
    // Goes over all cells, not only the first n, so those left from a step with more items are
    // hidden.
    for (std::size_t i = 0; i < m_propItems.size(); ++i) {
        const auto& cell = m_propItems[i];
        const bool used = static_cast<int32_t>(i) < n;
        Show(cell, used);
        if (!used || !cell) continue;
        const auto& data = (*item->giveDatas)[i];
        auto info = data ? boot::ConfigManager::Get<items::PropItemInfo>(data->itemTypeId) : nullptr;
        if (!info) continue;
        const bool rune = info->itemType == items::PropType::Rune;
        // A rune's frame follows the stars of the granted item, any other item's frame the quality
        // in its table entry.
        const int32_t level = rune ? data->star : info->quality;
        // Exactly one frame is shown for levels 1 to 6; a level outside that range hides all six.
        for (int32_t q = 0; q < 6; ++q) Show(cell->Find(kQualityBgNames[q]), level == q + 1);
        auto runePart = cell->Find("rune");
        Show(runePart, rune);
        if (rune)
            for (int32_t q = 0; q < 6; ++q)
                Show(cell->Find(util::FormatFunctions::Format("rune/runeBackground/{0}", kRuneBgNames[q])),
                     data->star == q + 1);
        if (auto icon = Find<engine::Image>(cell, "icon")) ui::AtlasHelper::SetItemIcon(icon, info);
    }
}

// Grows the pool of cells up to count and does not shrink it. With 2 cells and a count of 3, one
// is added; with a count of 1, nothing changes.
void TheatreStory::CreateProp(int32_t count) {
    if (!m_propPreafab || !m_propParent || static_cast<int32_t>(m_propItems.size()) > MAX_DISPLAY_PROP_COUNT) return;
    while (static_cast<int32_t>(m_propItems.size()) < count) {
        auto cell = engine::GameObject::Instantiate(m_propPreafab, m_propParent, false);
        // Leaves the loop when cloning fails, as the size would never reach the count.
        if (!cell) return;
        m_propItems.push_back(cell);
    }
}

void TheatreStory::CheckCanChangeToNext() {
    BaseStory::CheckCanChangeToNext();
    Show(m_arrowTrans, m_contextStep == EnumContextStep::End);
    // Leaving characters go only when the text is done, and before the automatic advance below,
    // since the list of who leaves is read from the current step.
    if (m_contextStep == EnumContextStep::End) HandleNpcLeave();
    CheckAutoNextDialog();
}

// A step with text advances by itself only in fast forward, at its end and with no items on
// display. A step without text advances at its end in any mode. Neither happens while a window is
// open.
void TheatreStory::CheckAutoNextDialog() {
    auto item = storyItem();
    if (!item || m_waitingWindow) return;
    const bool atEnd = m_contextStep == EnumContextStep::End;
    if (item->content && !item->content->empty()) {
        const bool propsShown = m_propParent && m_propParent->activeSelf();
        if (fastForward && atEnd && !propsShown) OnDialogEnd();
    } else if (atEnd) {
        OnDialogEnd();
    }
}

// In solo play a click acts at once. In team mode it is only sent to the server, and the story
// moves when OnRecvFrameData brings the step back. Without a PVE module the play counts as solo.
void TheatreStory::OnContextBgClick() {
    auto pve = stage::Module_PVE::instance();
    if (!pve || !pve->isTeamMode) return OnChangeToStoryStep();
    if (m_contextStep == EnumContextStep::Show || m_contextStep == EnumContextStep::End)
        SendStoryStepToServer(m_contextStep);
}

void TheatreStory::ChangeTeamStoryStep() {
    if (m_contextStep == EnumContextStep::Show || m_contextStep == EnumContextStep::End)
        SendStoryStepToServer(m_contextStep);
}

// The first click during the text shows all of it, and a click at the end moves on. While a window
// is open both are ignored.
void TheatreStory::OnChangeToStoryStep() {
    if (m_waitingWindow) return;
    if (m_contextStep == EnumContextStep::End) OnDialogEnd();
    else if (m_contextStep == EnumContextStep::Show) ShowAllContextImme(m_contentText);
}

// After the base has handled the received step, a relayed step takes the same path as a solo
// click, so m_contextStep decides between finishing the text and moving on.
void TheatreStory::OnRecvFrameData(EnumContextStep changeToStep) {
    BaseStory::OnRecvFrameData(changeToStep);
    if (storyItem()) OnChangeToStoryStep();
}

void TheatreStory::OnDialogEnd() {
    auto item = storyItem();
    if (!item) return;
    // A step that does not allow a direct change has to go through its window first; the story
    // resumes when that window returns.
    if (item->canChangeNextDialog()) ChangeToNextStoryItem();
    else OpenWindow();
}

void TheatreStory::OpenWindow() {
    // The window runs at normal time even in fast forward; OnConfirmClick sets the story's speed
    // again.
    SetTimeScale(1.0f);
    auto item = storyItem();
    const std::string name = item && item->openWindow ? *item->openWindow : std::string();
    // The name must be both allowed and registered. Otherwise the step is skipped, so that the
    // story does not wait for a window that never comes.
    if (!IsOpenableWindow(name) || !core::Game::GetType(name)) {
        core::Logger::LogError("window_name = {0} cannot be loaded,please check out", name);
        return ChangeToNextStoryItem();
    }
    // Set before the asynchronous load, so clicks and the automatic advance are already blocked
    // while the window loads.
    m_waitingWindow = true;
    // Numbers each opening. If opening 1 reports back after opening 2 has begun, its token 1 no
    // longer equals m_windowToken and the call is ignored.
    const std::size_t token = ++m_windowToken;
    std::weak_ptr<engine::Component> self = shared_from_this();
    ui::Window::ShowAsync(name, [this, self, token](const std::shared_ptr<ui::Window>& w) {
        // The weak pointer is tested before m_windowToken is read, as the component may be gone by
        // the time the window has loaded.
        if (!self.lock() || token != m_windowToken) return;
        // A window that failed to load counts as closed, so the story goes on.
        if (!w) return AfterWindowBack(token);
        if (auto back = std::dynamic_pointer_cast<login::IBackToStory>(w)) {
            back->onBackToStory = [this, self, token] {
                if (self.lock()) AfterWindowBack(token);
            };
            // The battle layer is drawn next to the theatre's while such a window is open;
            // OnConfirmClick goes back to the theatre layer alone.
            ui::UIManager::SetCameraLayer({kBattleLayer, kTheatreLayer});
            return;
        }
        // A window without the return interface hands the story back when it closes.
        m_openedWindow = w;
        static const int kHideKey = 0;
        w->AddEventListener("UI_WINDOW_HIDE",
                            core::Handler::BindEvent<core::Event_>(this, &kHideKey,
                                                                   [this, self, token](core::Event_& e) {
                                                                       // The pointer form of any_cast gives null when the
                                                                       // event carries no bool. Only an explicit true, for
                                                                       // a window that is merely covered, keeps the story
                                                                       // waiting; anything else counts as a close.
                                                                       const auto* covered =
                                                                           std::any_cast<bool>(&e.param1);
                                                                       if (covered && *covered) return;
                                                                       if (self.lock()) AfterWindowBack(token);
                                                                   }));
    });
}

// Lets the story resume once per opening: the flag is cleared first, so a second report with the
// same token stops at the check.
void TheatreStory::AfterWindowBack(std::size_t token) {
    if (token != m_windowToken || !m_waitingWindow) return;
    m_waitingWindow = false;
    if (auto w = m_openedWindow.lock()) w->RemoveEventListener(this);
    m_openedWindow.reset();
    OnConfirmClick();
}

// Layers and speed are restored before the next step starts, so that step already runs in theatre
// conditions.
void TheatreStory::OnConfirmClick() {
    ui::UIManager::SetCameraLayer({kTheatreLayer});
    SetTimeScale(speed());
    ChangeToNextStoryItem();
}

// Reacts only to the eye effect: the blur mask is shown and its image's material is handed to the
// tween, which drives it.
void TheatreStory::OnPlayUIEffect(const std::shared_ptr<engine::GameObject>& effect) {
    auto item = storyItem();
    if (!effect || !item || !item->effect || *item->effect != StoryConst::EYE_CLIP_EFFECT) return;
    Show(m_blurMask, true);
    auto eye = effect->GetComponent<ui::UIEyeTween>();
    if (!eye) return;
    std::shared_ptr<engine::Material> mat;
    if (m_blurMask)
        if (auto img = m_blurMask->GetComponent<engine::Image>()) mat = img->material;
    eye->PlayMatTween(mat);
    // Weak pointers, because the story may close while the eye effect is still playing.
    std::weak_ptr<engine::GameObject> weakEffect = effect;
    std::weak_ptr<engine::GameObject> blur = m_blurMask;
    eye->onComplete = [weakEffect, blur] {
        engine::DestroyImmediate(weakEffect.lock());
        Show(blur.lock(), false);
    };
}

void TheatreStory::SwitchFastForward() {
    BaseStory::SwitchFastForward();
    // If the text has already ended when fast forward is switched on, the story moves on now
    // instead of waiting for a click.
    CheckAutoNextDialog();
}

// Having no step to show is treated as the end: the remembered answer opens, then the stage is
// cleared.
void TheatreStory::OnUpdatePerStoryFail() {
    BaseStory::OnUpdatePerStoryFail();
    CheckOpenAnswer();
    RestAllTheatreData();
}

void TheatreStory::CheckOpenAnswer() {
    if (m_openAnserId > 0) Module_Story::openAnswer(m_openAnserId);
}

// ---------------- the stage per step ----------------

std::shared_ptr<TheatreStoryNpc> TheatreStory::GetTargetNpc(int32_t id) const {
    // Finds a character by role id among those on stage, hidden ones included but not those
    // already leaving.
    for (const auto& n : m_npcList)
        if (n && n->npcInfo && n->npcInfo->ID == id) return n;
    return nullptr;
}

// Keeps at most one character per role id: one already on stage is only moved if its position
// changed, and one not there is created hidden and added to the list.
void TheatreStory::HandleCreateNpc() {
    auto item = storyItem();
    if (!item || !item->talkingRoles) return;
    for (const auto& role : *item->talkingRoles) {
        // The position field also carries the leave and hide codes. A role with such a code is not
        // created, and one already on stage is not moved.
        if (!role || IsNeedLeave(role->rolePos) || IsNeedHide(role->rolePos)) continue;
        if (auto npc = GetTargetNpc(role->roleId)) {
            if (npc->currentPosId != role->rolePos) npc->ChangePosition(role->rolePos);
            continue;
        }
        auto info = StoryNpc::find(role->roleId);
        if (!info) {
            core::Logger::LogError("storyInfo id = {0} index = {1} ,npcId = {2} connot be finded ", storyId(),
                                   curStoryItemIndex(), role->roleId);
            continue;
        }
        auto home = home::Module_Home::instance();
        auto creature = home ? home->CreateNpc(role->roleId, {}, {}, m_npcRoot, "") : nullptr;
        if (!creature || !creature->gameObject()) continue;
        creature->checkEdge(false);
        creature->localEulerAngles({0, 0, 0});
        if (m_npcRoot) {
            const auto p = m_npcRoot->transform()->position();
            // Puts the creature's logic position at the stage root, which is shifted away from the
            // level origin; SetNpcPosition then applies the stand point locally.
            creature->LogicPosition(core::Vector3_(p.x, p.y, p.z));
        }
        auto npc = std::make_shared<TheatreStoryNpc>(role->rolePos, creature, info);
        npc->SetNpcPosition();
        m_npcList.push_back(std::move(npc));
    }
}

// A hidden character stays in the list, so a later step can show it again without creating it
// anew.
void TheatreStory::HandleHideNpc() {
    auto item = storyItem();
    if (!item || !item->talkingRoles) return;
    for (const auto& role : *item->talkingRoles)
        if (role && IsNeedHide(role->rolePos))
            if (auto npc = GetTargetNpc(role->roleId); npc && npc->npcCreature && npc->npcCreature->gameObject())
                npc->npcCreature->gameObject()->SetActive(false);
}

void TheatreStory::HandleShowNpc() {
    auto item = storyItem();
    if (!item || !item->talkingRoles) return;
    for (const auto& role : *item->talkingRoles)
        if (role && !IsNeedHide(role->rolePos))
            if (auto npc = GetTargetNpc(role->roleId)) npc->DoEnterAnimation();
}

// Goes over all characters on stage, so one that the step does not mention is dimmed as well. Lit
// ones draw after the mask and stay bright; the others draw before it and are covered by its
// colour.
void TheatreStory::HandleHighLightNpc() {
    auto item = storyItem();
    for (const auto& npc : m_npcList) {
        if (!npc) continue;
        if (!npc->npcInfo) {
            npc->SetRenderQueue(-1);
            continue;
        }
        bool lit = false;
        if (item && item->talkingRoles)
            for (const auto& role : *item->talkingRoles)
                if (role && role->roleId == npc->npcInfo->ID && role->isHighlight()) lit = true;
        npc->SetRenderQueue(lit ? MaskQueue() + 1 : MaskQueue() - 1);
    }
}

void TheatreStory::HandlePlayNpcState() {
    auto item = storyItem();
    if (!item || !item->talkingRoleStates) return;
    for (const auto& s : *item->talkingRoleStates)
        if (s && s->state && !s->state->empty())
            if (auto npc = GetTargetNpc(s->roleId)) npc->PlayAnimaton(*s->state);
}

// Returns characters to idle except those the current step gives a state to; without a current
// step all of them go idle.
void TheatreStory::HandleNpcResetToIdle() {
    auto item = storyItem();
    for (const auto& npc : m_npcList)
        if (npc && npc->npcInfo && !(item && item->IsNeedChangeState(npc->npcInfo->ID))) npc->PlayIdleAnim();
}

// Uses the replacement name if the step asks for it, otherwise the name of the first talking role.
// That role must be on stage; if not, the label keeps the text it had, which ResetPerStoryItem
// clears.
void TheatreStory::HandleNpcName() {
    auto item = storyItem();
    if (!item || !m_nameText) return;
    if (item->needReplaceName()) {
        auto m = Module_Story::instance();
        m_nameText->SetText(m ? m->GetReplaceName() : std::string());
        return;
    }
    if (!item->talkingRoles || item->talkingRoles->empty() || !item->talkingRoles->front()) return;
    auto npc = GetTargetNpc(item->talkingRoles->front()->roleId);
    if (npc && npc->npcInfo) m_nameText->SetText(util::TextLookupFunctions::GetString(npc->npcInfo->name, 0));
}

std::vector<std::shared_ptr<TheatreStoryNpc>> TheatreStory::GetLeaveNpcList() {
    std::vector<std::shared_ptr<TheatreStoryNpc>> out;
    auto item = storyItem();
    if (!item || !item->talkingRoles) return out;
    for (const auto& role : *item->talkingRoles) {
        if (!role || !IsNeedLeave(role->rolePos)) continue;
        auto npc = GetTargetNpc(role->roleId);
        if (!npc) continue;
        // For a leaving role the position code is itself the direction, so the cast holds only
        // after the IsNeedLeave check above.
        npc->leaveDir = static_cast<EnumTheatreNpcLeaveType>(role->rolePos);
        // Taken off the list at once, so a repeated check does not start the slide twice. If the
        // role returns in a later step, it gets a new creature even while the old one is still
        // sliding.
        std::erase(m_npcList, npc);
        out.push_back(npc);
    }
    return out;
}

void TheatreStory::HandleNpcLeave() {
    for (const auto& npc : GetLeaveNpcList()) npc->DoLeaveAnimation();
}

// Models are told apart by object name alone, which works because CreateModel renames each one to
// its asset name.
bool TheatreStory::HadLoadedSameNameModel(const std::string& name) const {
    for (const auto& [obj, index] : m_modelTrans)
        if (obj && obj->name() == name) return true;
    return false;
}

// Models stay from step to step. A name already on stage is not loaded again and keeps the
// position index it was first given.
void TheatreStory::CreateModel() {
    auto item = storyItem();
    if (!item || !item->models) return;
    for (const auto& model : *item->models) {
        if (!model || !model->model || model->model->empty()) continue;
        const std::string& name = *model->model;
        if (HadLoadedSameNameModel(name)) {
            core::Logger::LogInfo(" load a model with same name :{0}  in story [id:{1} index:{2}]", name, storyId(),
                                  curStoryItemIndex());
            continue;
        }
        auto obj = level::Level::GetPreloadObjectStatic(name, true);
        if (!obj) {
            core::Logger::LogWarning("cannot load story 3d object with name {0} in story [id:{1} index:{2}]", name,
                                     storyId(), curStoryItemIndex());
            continue;
        }
        obj->SetName(name);
        if (m_npcRoot) obj->transform()->SetParent(m_npcRoot->transform(), false);
        // Clears the transform the asset came with, so the point table alone decides where the
        // model stands.
        obj->transform()->ResetLocal();
        // Puts the model on the layer that InitRenderCamera added to the stage camera's mask.
        util::SceneTreeFunctions::SetLayer(obj, kStageLayer);
        // Stays hidden until SetModelPos finds a point for it, so a model without one does not
        // appear.
        obj->SetActive(false);
        m_modelTrans.emplace_back(obj, model->positionIndex);
    }
}

// Runs over all models at each step, those from earlier steps included. Only position and rotation
// are used, not the point's size.
void TheatreStory::SetModelPos() {
    if (!m_modelPointInfo) return;
    for (const auto& [obj, index] : m_modelTrans) {
        if (!obj) continue;
        auto point = PointOf(m_modelPointInfo, index);
        if (!point) {
            core::Logger::LogWarning(
                " the model position with showcreature info [id:{0} index:{1}] is null, in story [id:{2} index:{3}]",
                StoryConst::THEATRE_MODEL_POS_POINT_ID, index, storyId(), curStoryItemIndex());
            continue;
        }
        obj->SetActive(true);
        obj->transform()->SetLocalPosition(point->pos);
        obj->transform()->SetLocalEulerAngles(point->rotation);
    }
}

// A negative index keeps the camera where it is, while 0 is a valid point.
void TheatreStory::SetCameraPos() {
    auto item = storyItem();
    if (!item || item->cameraPosIndex < 0 || !m_cameraPointInfo || !m_npcCameraTrans) return;
    auto point = PointOf(m_cameraPointInfo, item->cameraPosIndex);
    if (!point) return;
    m_npcCameraTrans->transform()->SetLocalPosition(point->pos);
    m_npcCameraTrans->transform()->SetLocalEulerAngles(point->rotation);
    // The next UpdateBackgroundQuad notices the new distance and rebuilds the quad: a far clip of
    // 50 puts it at depth 49.9.
    if (m_renderCamera) m_renderCamera->farClipPlane = point->size;
}

// Leaves the main camera alone, for switching on and off alike, while the home level shows another
// camera of its own.
void TheatreStory::SetMainCameraEnable(bool enable) {
    auto cam = level::Level::currentMainCamera();
    if (cam && !HasAnyHomeCameraEnable()) cam->SetEnabled(enable);
}

bool TheatreStory::HasAnyHomeCameraEnable() {
    // Gives null when there is no level or another kind of level, and the answer is then false.
    auto home = dynamic_cast<home::Level_Home*>(level::Level::current.get());
    return home && home->HasOtherCameraShow();
}

void TheatreStory::DestoryNpc() {
    for (const auto& npc : m_npcList) {
        if (!npc) continue;
        // The queues are restored before the creature goes, since the materials are shared and may
        // still be used by others.
        npc->SetRenderQueue(-1);
        if (npc->npcCreature) npc->npcCreature->Destroy();
    }
    m_npcList.clear();
}

void TheatreStory::DestoryModels() {
    for (const auto& [obj, index] : m_modelTrans)
        if (obj) engine::Destroy(obj);
    m_modelTrans.clear();
}

// Clears the stage at the end of a story and gives the view back to the main camera. Models are
// not removed here but when the component is disabled or destroyed.
void TheatreStory::RestAllTheatreData() {
    Show(m_maskPanel, false);
    Show(m_npcCameraTrans, false);
    Show(m_propParent, false);
    DestoryNpc();
    SetMainCameraEnable(true);
}

// ---------------- the NPC theatre ----------------

void DataTheatry::OnOpenStory() {
    // The base has to run first, because it applies the root offset and shows the mask, both of
    // which are undone here. The characters then stand at the level's origin with the scene itself
    // behind them.
    TheatreStory::OnOpenStory();
    if (m_npcRoot) m_npcRoot->transform()->SetLocalPosition({0, 0, 0});
    Show(m_backRender, false);
    Show(m_theatreMask, false);
}

// Stands in for the loading of a step's image, so the background quad stays off.
void DataTheatry::SetBackground() { Show(m_backRender, false); }

}  // namespace story
