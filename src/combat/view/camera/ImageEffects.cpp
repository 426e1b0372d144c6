/*
 * Works out the passes of full-screen effects and logs them as records of targets and blits
 * instead of drawing. A shared base checks what the device can do and switches an effect off when
 * something it needs is lacking. One effect chains blur, depth of field and radial blur from
 * source to destination; the other builds a bloom pyramid and hands its result to a second
 * material. Both clear their log at the start of a run, so it describes the latest frame only.
 */
#include "combat/view/camera/ImageEffects.h"

#include <algorithm>
#include <cmath>

#include "core/Logger.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Material.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Transform.h"

namespace view {

namespace {
constexpr int kDepthFormat = 1;
constexpr int kHalfFormat = 2;
constexpr int kDefaultFormat = 7;
constexpr int kDefaultHDRFormat = 9;

// The sRGB decoding curve: linear near black, a power above it. An input of 0.5 gives about 0.214,
// and 1 stays 1.
float GammaToLinear(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }
}  // namespace

// ---- the render log ------------------------------------------------------------------------------------------

RenderTarget RenderLog::Take(int width, int height, int format) {
    // The name comes from the number taken since the last Clear, so names are unique within a
    // frame even after releases: temp0, temp1 and so on.
    RenderTarget t{"temp" + std::to_string(m_taken.size()), width, height, format};
    m_taken.push_back(t);
    ++m_held;
    return t;
}

// Only the count of held targets changes; which target is given back is not checked, so callers
// must release each one once.
void RenderLog::Release(const RenderTarget&) { --m_held; }

void RenderLog::Blit(const RenderTarget& from, const RenderTarget& to, int pass) {
    m_blits.push_back({from.name, to.name, pass, to.width, to.height});
}

void RenderLog::Clear() {
    m_blits.clear();
    m_taken.clear();
    m_held = 0;
}

// ---- PostEffect ----------------------------------------------------------------------------------------------

void PostEffect::ResetStatics() {
    device = Device{};
    unsupportedShaders.clear();
}

void PostEffect::Start() {
    if (!engine::Platform::device().supportsImageEffects) {
        core::Logger::LogWarning("PostEffect: Current platform does not support image effects...");
        SetEnabled(false);
    }
}

// Support is assumed first and withdrawn on failure, so a repeated call starts afresh. The depth
// flag is added only when the device has the format.
bool PostEffect::CheckSupport(bool needDepth) {
    const auto& d = engine::Platform::device();
    isSupported = true;
    supportHDRTextures = d.SupportsRenderTextureFormat(kHalfFormat);
    supportDX11 = d.graphicsShaderLevel >= 50 && device.supportsComputeShaders;
    if (!d.supportsImageEffects) {
        NotSupported();
        return false;
    }
    if (!needDepth) return true;
    if (d.SupportsRenderTextureFormat(kDepthFormat)) {
        depthTextureMode |= kDepthMode;
        return true;
    }
    NotSupported();
    return false;
}

bool PostEffect::CheckSupport(bool needDepth, bool needHdr) {
    // This call must come first because it refreshes supportHDRTextures, which the next test
    // reads.
    if (!CheckSupport(needDepth)) return false;
    if (needHdr && !supportHDRTextures) {
        NotSupported();
        return false;
    }
    return true;
}

// A material that already uses this shader is returned as it is, keeping its settings. Either
// failure turns the effect off, but only an unsupported shader also clears isSupported.
std::shared_ptr<engine::Material> PostEffect::CheckShaderAndCreateMaterial(const std::string& shader,
                                                                           std::shared_ptr<engine::Material> material) {
    if (shader.empty()) {
        core::Logger::LogWarning("Missing shader in {0}", TypeName());
        SetEnabled(false);
        return nullptr;
    }
    if (ShaderSupported(shader)) {
        if (material && material->shaderName == shader) return material;
        return std::make_shared<engine::Material>(shader);
    }
    SetEnabled(false);
    isSupported = false;
    core::Logger::LogWarning("The shader {0} on effect {1} is not supported on this platform!", shader, TypeName());
    return nullptr;
}

// Unlike CheckShaderAndCreateMaterial, a failure here leaves the effect enabled; the caller only
// gets null.
std::shared_ptr<engine::Material> PostEffect::CreateMaterial(const std::string& shader,
                                                             std::shared_ptr<engine::Material> m2Create) {
    if (shader.empty()) {
        core::Logger::LogInfo(std::string("Missing shader in ") + TypeName());
        return nullptr;
    }
    if (!ShaderSupported(shader)) return nullptr;
    if (m2Create && m2Create->shaderName == shader) return m2Create;
    return std::make_shared<engine::Material>(shader);
}

void PostEffect::NotSupported() {
    SetEnabled(false);
    isSupported = false;
}

void PostEffect::ReportAutoDisable() {
    core::Logger::LogWarning("The image effect {0} has been disabled as it's not supported on the current platform.",
                             TypeName());
}

// Each pass gets four strips one pixel thick: left, right, then the two horizontal edges. For a
// 100 by 50 target w is 0.01 and h is 0.02, so the right strip spans 0.99 to 1. An empty target is
// refused before the division.
void PostEffect::DrawBorder(const std::shared_ptr<engine::RenderTexture>& dest,
                            const std::shared_ptr<engine::Material>& material) {
    borderQuads.clear();
    borderTarget = dest ? dest->name : "";
    if (!dest || !material || dest->width() <= 0 || dest->height() <= 0) return;
    const float w = 1.0f / static_cast<float>(dest->width()), h = 1.0f / static_cast<float>(dest->height());
    for (int pass = 0; pass < material->passCount; ++pass) {
        borderQuads.push_back({pass, 0, w, 0, 1});
        borderQuads.push_back({pass, 1 - w, 1, 0, 1});
        borderQuads.push_back({pass, 0, 1, 0, h});
        borderQuads.push_back({pass, 0, 1, 1 - h, 1});
    }
}

// ---- FastMobileBloomDOF --------------------------------------------------------------------------------------

void FastMobileBloomDOF::OnEnable() {
    _camera = gameObject()->GetComponent<engine::Camera>();
    if (_shader.empty()) _shader = SHADER;
    if (!_material) _material = CheckShaderAndCreateMaterial(_shader, _material);
}

// Dropping the material makes the next OnEnable build a new one.
void FastMobileBloomDOF::OnDisable() { _material.reset(); }

void FastMobileBloomDOF::Start() {
    PostEffect::Start();
    // The base Start may just have disabled the effect, in which case no further checks or
    // warnings are wanted.
    if (!enabled()) return;
    if (!EnableBloom && !EnableDOF && !RadialOn()) {
        SetEnabled(false);
        return;
    }
    // Depth is demanded only for depth of field, so bloom alone still runs on a device without a
    // depth format.
    CheckSupport(EnableDOF);
    if (_shader.empty()) _shader = SHADER;
    if (!_material && enabled()) _material = CheckShaderAndCreateMaterial(_shader, _material);
    if (!isSupported) ReportAutoDisable();
}

// Copies the tuning only: the shader, material, camera, DOFFocalFix and alphaChannel stay this
// effect's own. The focus transform is held weakly, so copying it does not keep it alive.
void FastMobileBloomDOF::CopyFrom(const FastMobileBloomDOF* other) {
    if (!other) return;
    EnableBloom = other->EnableBloom;
    EnableDOF = other->EnableDOF;
    EnableRadialBlur = other->EnableRadialBlur;
    BlurSize = other->BlurSize;
    BlurIterations = other->BlurIterations;
    bloomThreshold = other->bloomThreshold;
    BloomIntensity = other->BloomIntensity;
    DOFFocalTransform = other->DOFFocalTransform;
    DOFFocalLength = other->DOFFocalLength;
    DOFFocalSize = other->DOFFocalSize;
    DOFAperture = other->DOFAperture;
    RadialBlurCenterX = other->RadialBlurCenterX;
    RadialBlurCenterY = other->RadialBlurCenterY;
    RadialBlurSampleDistance = other->RadialBlurSampleDistance;
    RadialBlurStrength = other->RadialBlurStrength;
}

// Without a material or 3D textures the image is still passed on, as a plain copy with pass -1.
// Otherwise the composite goes straight to the destination, or to the full-size target m when
// radial blur must read it afterwards.
void FastMobileBloomDOF::OnRenderImage(const RenderTarget& source, const RenderTarget& destination) {
    m_log.Clear();
    if (!device.supports3DTextures || !_material) {
        m_log.Blit(source, destination, -1);
        return;
    }
    auto& mat = *_material;
    if (alphaChannel) m_log.Blit(source, *alphaChannel, 5);
    depthTextureMode = EnableDOF ? kDepthMode : 0;

    const bool blur = EnableBloom || EnableDOF;
    RenderTarget b, m;
    bool tookM = false;
    const RenderTarget* composite = &destination;
    if (blur) {
        // Blurring starts at a quarter of the size, halves BlurIterations - 1 times and doubles
        // back as often. With 1920 by 1080 and three iterations the heights run 270, 135, 67, 134,
        // 268: integer halving loses odd rows, so the end size can differ from the start. One
        // iteration or fewer leaves just the first blit.
        b = m_log.Take(source.width / 4, source.height / 4, source.format);
        mat.SetFloat("_BlurSize", BlurSize);
        if (EnableBloom) {
            mat.SetFloat("_BloomThreshold", bloomThreshold);
            mat.SetFloat("_BloomIntensity", BloomIntensity);
        }
        m_log.Blit(source, b, 0);
        for (int i = 0; i < BlurIterations - 1; ++i) {
            RenderTarget half = m_log.Take(b.width / 2, b.height / 2, source.format);
            m_log.Blit(b, half, 0);
            // The old target is given back only after the blit that reads it, so the chain holds
            // two at most.
            m_log.Release(b);
            b = half;
        }
        for (int i = 0; i < BlurIterations - 1; ++i) {
            RenderTarget twice = m_log.Take(b.width * 2, b.height * 2, source.format);
            m_log.Blit(b, twice, 1);
            m_log.Release(b);
            b = twice;
        }
        blurredTexture = b.name;
        if (RadialOn()) {
            m = m_log.Take(source.width, source.height, source.format);
            tookM = true;
            composite = &m;
        }
    }
    if (EnableBloom) mat.EnableKeyword("BLOOM_ON");
    else mat.DisableKeyword("BLOOM_ON");
    if (EnableDOF) {
        if (auto focus = DOFFocalTransform.lock(); focus && _camera && _camera->transform()) {
            auto ct = _camera->transform();
            // The focus distance is measured along the view direction, not as a straight line. It
            // overwrites DOFFocalLength, so the last value stays in use once the focus object is
            // gone.
            DOFFocalLength = engine::Vector3::Dot(focus->position() - ct->position(), ct->forward());
        }
        const float farClip = _camera ? _camera->farClipPlane : 1000.0f;
        // The shader value is a share of the far plane: a length of 10 with no fix and a far plane
        // of 1000 gives 0.01.
        mat.SetFloat("_FocalLength", (DOFFocalLength + DOFFocalFix) / farClip);
        mat.SetFloat("_FocalSize", DOFFocalSize);
        mat.SetFloat("_Aperture", DOFAperture);
        mat.EnableKeyword("DOF_ON");
    } else {
        mat.DisableKeyword("DOF_ON");
    }
    // Radial blur alone skips the composite and reads the source directly. With no effect on, this
    // pass still has to run, or the destination would receive nothing.
    if (blur || !RadialOn()) m_log.Blit(source, *composite, 3);
    if (blur) m_log.Release(b);
    if (RadialOn()) {
        const RenderTarget& input = tookM ? m : source;
        // The radial pass writes at half size, then pass 4 goes from the full-size input to the
        // destination. Both temporaries must stay held until then.
        RenderTarget r = m_log.Take(input.width / 2, input.height / 2, input.format);
        mat.SetFloat("_RadialBlurCenterX", RadialBlurCenterX);
        mat.SetFloat("_RadialBlurCenterY", RadialBlurCenterY);
        mat.SetFloat("_RadialBlurSampleDistance", RadialBlurSampleDistance);
        mat.SetFloat("_RadialBlurStrength", RadialBlurStrength);
        m_log.Blit(input, r, 2);
        radialBlurredTexture = r.name;
        m_log.Blit(input, destination, 4);
        if (tookM) m_log.Release(m);
        m_log.Release(r);
    }
}

// ---- BloomMediumComponent ------------------------------------------------------------------------------------

const engine::Material& BloomMediumComponent::material() {
    if (!m_material) m_material = std::make_shared<engine::Material>(SHADER);
    return *m_material;
}

// Builds the bloom texture in order: prefilter into p, step down n halvings, then climb back to
// the size of the first one. Needs maxPyramidBlurLevel of at least 1, since std::clamp requires
// its lower bound not to exceed the upper.
void BloomMediumComponent::Prepare(const RenderTarget& source, engine::Material& uber,
                                   std::shared_ptr<engine::Texture2D> autoExposure) {
    material();
    auto& mat = *m_material;
    m_log.Clear();
    const auto& s = model.settings();
    // Drops keywords from the previous run, so ANTI_FLICKER does not outlive its setting.
    mat.ClearKeywords();
    mat.SetTexture("_AutoExposure", std::move(autoExposure));
    const int pw = camera ? camera->pixelWidth() : source.width;
    const int ph = camera ? camera->pixelHeight() : source.height;
    const int w = pw / (s.bloom.fillRateLevel + 4);
    const int h = ph / (s.bloom.fillRateLevel + 4);
    const int format = mobile ? kDefaultFormat : kDefaultHDRFormat;

    // The level count follows the height. For h of 270 and radius 4, logh is about 4.08, giving
    // four levels if the maximum allows, and the fraction raises sampleScale to about 0.58. The
    // fraction lets the spread change smoothly between whole levels. A height of 0 counts as 1 to
    // keep the logarithm finite.
    const float logh = std::log2(static_cast<float>(std::max(h, 1))) + s.bloom.radius - 8;
    const int logi = static_cast<int>(logh);
    const int n = std::clamp(logi, 1, std::min(s.bloom.maxPyramidBlurLevel, k_MaxPyramidBlurLevel));
    m_levels = n;
    const float lthresh = GammaToLinear(s.bloom.threshold);
    mat.SetFloat("_Threshold", lthresh);
    // The small addend keeps the division below finite when softKnee is 0. With a linear threshold
    // of 1 and softKnee 0.5, _Curve is about 0.5, 1, 0.5.
    const float knee = lthresh * s.bloom.softKnee + 0.00001f;
    mat.SetVector("_Curve", {lthresh - knee, knee * 2, 0.25f / knee, 0});
    mat.SetFloat("_PrefilterOffs", s.bloom.antiFlicker ? -0.5f : 0.0f);
    const float sampleScale = 0.5f + logh - static_cast<float>(logi);
    mat.SetFloat("_SampleScale", sampleScale);
    if (s.bloom.antiFlicker) mat.EnableKeyword("ANTI_FLICKER");

    RenderTarget p = m_log.Take(w, h, format);
    // Renamed after Take, so the blits show this name while the list of taken targets keeps the
    // numbered one.
    p.name = "FactoryTempTexture";
    m_log.Blit(source, p, 0);
    std::vector<RenderTarget> down, up(n);
    RenderTarget last = p;
    for (int level = 0; level < n; ++level) {
        down.push_back(m_log.Take(last.width / 2, last.height / 2, format));
        m_log.Blit(last, down.back(), level == 0 ? 1 : 2);
        last = down.back();
    }
    // Starts at n - 2 because the smallest level is already in last. With three levels, up[1] is
    // filled first, then up[0]; a single level skips the climb and last stays down[0].
    for (int level = n - 2; level >= 0; --level) {
        up[level] = m_log.Take(down[level].width, down[level].height, format);
        m_log.Blit(last, up[level], 3);
        last = up[level];
    }
    for (const auto& t : down) m_log.Release(t);
    // With two or more levels, last is up[0], the result, so it stays held while the others go
    // back. The Clear of the next run resets the count.
    for (int level = 0; level + 1 < n; ++level)
        if (up[level].name != last.name) m_log.Release(up[level]);
    m_log.Release(p);

    uber.SetVector("_Bloom_Settings", {sampleScale, s.bloom.intensity, 0, 0});
    bloomTexture = last;
    // Lens dirt needs both a positive intensity and a texture; lacking either, plain bloom is
    // chosen.
    if (s.lensDirt.intensity > 0 && s.lensDirt.texture) {
        uber.SetTexture("_Bloom_DirtTex", s.lensDirt.texture);
        uber.SetFloat("_Bloom_DirtIntensity", s.lensDirt.intensity);
        uber.EnableKeyword("BLOOM_LENS_DIRT");
    } else {
        uber.EnableKeyword("BLOOM");
    }
}

}  // namespace view
