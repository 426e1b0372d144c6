#pragma once
// Full-screen image effects of a level's main camera. Nothing is drawn: each rendered image leaves the list of
// passes the shader would run, with the sizes of the textures they read and write, and the material's parameters
// and keywords. The shader programs themselves are not part of this system.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"

namespace engine {
class Camera;
class Material;
class RenderTexture;
class Texture2D;
class Transform;
}  // namespace engine

namespace view {

// A render target of one image: the camera's source and destination, or a temporary.
struct RenderTarget {
    std::string name;
    int width = 0, height = 0, format = 7;  // the default render-texture format
};

// One full-screen pass: `from` drawn into `to` through a shader pass (−1: a plain copy).
struct BlitRecord {
    std::string from, to;
    int pass = -1;
    int width = 0, height = 0;  // of `to`
};

// The temporaries one image took and gave back, in order.
class RenderLog {
public:
    RenderTarget Take(int width, int height, int format);
    void Release(const RenderTarget& t);
    void Blit(const RenderTarget& from, const RenderTarget& to, int pass);
    void Clear();

    const std::vector<BlitRecord>& blits() const { return m_blits; }
    // Sizes of the temporaries in taking order.
    const std::vector<RenderTarget>& taken() const { return m_taken; }
    int held() const { return m_held; }

private:
    std::vector<BlitRecord> m_blits;
    std::vector<RenderTarget> m_taken;
    int m_held = 0;
};

// One quad of a border frame, in the orthographic unit square at depth 0.1; its texture coordinates are (0, 1),
// (1, 1), (1, 0), (0, 0) at its corners in drawing order.
struct BorderQuad {
    int pass = 0;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    float z = 0.1f;
};

// What the device offers that the platform layer does not describe (a device stand-in sets these).
struct PostEffectDevice {
    bool supports3DTextures = true;
    bool supportsComputeShaders = true;
};

// The base of the image effects: device checks and materials.
class PostEffect : public engine::Component {
public:
    static constexpr int kDepthMode = 1;

    using Device = PostEffectDevice;
    static inline Device device;
    // Shader names the device cannot run.
    static inline std::set<std::string> unsupportedShaders;
    static void ResetStatics();

    bool supportHDRTextures = true;
    bool supportDX11 = false;
    bool isSupported = true;
    // The depth-texture mode this effect asks of its camera.
    int depthTextureMode = 0;

    bool CheckSupport() { return CheckSupport(false); }
    bool CheckSupport(bool needDepth);
    bool CheckSupport(bool needDepth, bool needHdr);
    std::shared_ptr<engine::Material> CheckShaderAndCreateMaterial(const std::string& shader,
                                                                   std::shared_ptr<engine::Material> material);
    std::shared_ptr<engine::Material> CreateMaterial(const std::string& shader,
                                                     std::shared_ptr<engine::Material> m2Create);
    void NotSupported();
    void ReportAutoDisable();
    bool Dx11Support() const { return supportDX11; }
    // A one-pixel frame into dest: for every pass of the material, the left, right, bottom and top quads.
    void DrawBorder(const std::shared_ptr<engine::RenderTexture>& dest,
                    const std::shared_ptr<engine::Material>& material);
    // What the last DrawBorder drew, and into which target.
    std::vector<BorderQuad> borderQuads;
    std::string borderTarget;

protected:
    PostEffect() = default;
    PostEffect(const PostEffect&) = default;
    void OnEnable() override { isSupported = true; }
    void Start() override;
    static bool ShaderSupported(const std::string& shader) { return !unsupportedShaders.count(shader); }
};

// Bloom, depth of field and a radial blur in one shader with a short chain of small textures.
class FastMobileBloomDOF : public PostEffect {
    ENGINE_COMPONENT(FastMobileBloomDOF)
public:
    static constexpr const char* SHADER = "Hidden/ZUMK/PostEffects/FastMobilePostProcessing";

    FastMobileBloomDOF() = default;
    FastMobileBloomDOF(const FastMobileBloomDOF&) = default;
    template <class V>
    static void Fields(V& v) {
        v("EnableBloom", &FastMobileBloomDOF::EnableBloom);
        v("EnableDOF", &FastMobileBloomDOF::EnableDOF);
        v("EnableRadialBlur", &FastMobileBloomDOF::EnableRadialBlur);
        v("BlurSize", &FastMobileBloomDOF::BlurSize);
        v("BlurIterations", &FastMobileBloomDOF::BlurIterations);
        v("bloomThreshold", &FastMobileBloomDOF::bloomThreshold);
        v("BloomIntensity", &FastMobileBloomDOF::BloomIntensity);
        v("DOFFocalFix", &FastMobileBloomDOF::DOFFocalFix);
        v("DOFFocalLength", &FastMobileBloomDOF::DOFFocalLength);
        v("DOFFocalSize", &FastMobileBloomDOF::DOFFocalSize);
        v("DOFAperture", &FastMobileBloomDOF::DOFAperture);
        v("RadialBlurCenterX", &FastMobileBloomDOF::RadialBlurCenterX);
        v("RadialBlurCenterY", &FastMobileBloomDOF::RadialBlurCenterY);
        v("RadialBlurSampleDistance", &FastMobileBloomDOF::RadialBlurSampleDistance);
        v("RadialBlurStrength", &FastMobileBloomDOF::RadialBlurStrength);
    }

    bool EnableBloom = true;
    bool EnableDOF = true;
    bool EnableRadialBlur = true;
    float BlurSize = 1;
    int BlurIterations = 2;
    float bloomThreshold = 0.25f;
    float BloomIntensity = 1;
    std::weak_ptr<engine::Transform> DOFFocalTransform;
    float DOFFocalFix = 0;
    float DOFFocalLength = 3;
    float DOFFocalSize = 0.2f;
    float DOFAperture = 2;
    float RadialBlurCenterX = 0.5f, RadialBlurCenterY = 0.5f;
    float RadialBlurSampleDistance = 0.1f;
    float RadialBlurStrength = 3;
    std::string _shader;
    std::shared_ptr<engine::Material> _material;
    std::shared_ptr<RenderTarget> alphaChannel;

    void CopyFrom(const FastMobileBloomDOF* other);
    // One rendered image.
    void OnRenderImage(const RenderTarget& source, const RenderTarget& destination);
    const RenderLog& renderLog() const { return m_log; }
    // The textures the material's "_BlurredTex" and "_RadialBlurredTex" were given in the last image.
    std::string blurredTexture, radialBlurredTexture;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    bool RadialOn() const { return EnableRadialBlur && RadialBlurStrength > 0; }

    std::shared_ptr<engine::Camera> _camera;
    RenderLog m_log;
};

// The settings of the cheaper bloom the post-processing stack runs without high dynamic range.
class BloomMediumModel {
public:
    struct Settings {
        struct Bloom {
            float intensity = 0.5f, threshold = 1;
            int fillRateLevel = 0, maxPyramidBlurLevel = 8;
            float softKnee = 0.5f, radius = 4;
            bool antiFlicker = false;
        } bloom;
        struct LensDirt {
            std::shared_ptr<engine::Texture2D> texture;
            float intensity = 3;
        } lensDirt;
    };

    bool enabled = false;
    const Settings& settings() const { return m_Settings; }
    void settings(const Settings& s) { m_Settings = s; }
    void Reset() { m_Settings = Settings{}; }

private:
    Settings m_Settings;
};

class BloomMediumComponent {
public:
    static constexpr int k_MaxPyramidBlurLevel = 8;
    static constexpr const char* SHADER = "Hidden/Post FX/Bloom";

    BloomMediumModel model;
    bool interrupted = false;  // the stack's context
    std::shared_ptr<engine::Camera> camera;
    bool mobile = true;  // the render-texture format: the default one on mobile, else the HDR default

    bool active() const { return model.enabled && model.settings().bloom.intensity > 0 && !interrupted; }
    // Builds the bloom pyramid of one image and hands it to the stack's uber material.
    void Prepare(const RenderTarget& source, engine::Material& uberMaterial,
                 std::shared_ptr<engine::Texture2D> autoExposure);

    const engine::Material& material();
    const RenderLog& renderLog() const { return m_log; }
    int levels() const { return m_levels; }
    // The pyramid's result the uber material's "_BloomTex" was given (held by the stack until the image ends).
    RenderTarget bloomTexture;

private:
    std::shared_ptr<engine::Material> m_material;
    RenderLog m_log;
    int m_levels = 0;
};

}  // namespace view
