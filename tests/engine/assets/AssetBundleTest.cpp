/*
 * Loads the sample bundles as folders, packed bytes and single files, and checks that each form
 * hands out the same assets. Further tests write small bundles of their own to cover bad input,
 * wave audio, a very large index, inline text and the built-in resources. Loaded bundles, pending
 * requests and resources are static state shared by the tests, so the fixture clears them around
 * each one. A bundle's name can be loaded only once at a time, which is why tests unload before
 * loading the same name again. Asynchronous requests move on only when a test runs a frame.
 */
#include "engine/assets/AssetBundle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <pugixml.hpp>

#include "engine/assets/Resources.h"
#include "engine/log/Console.h"
#include "engine/storage/TempDir.h"
#include "engine/time/Clock.h"
#include "SampleBundles.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The root for built-in resources only; the bundle tests take their paths from kSampleBundles.
const fs::path kSamples = fs::path(GAME_SOURCE_DIR) / "data/samples";

// Gives each test empty request and resource state. A test using asynchronous loads must call
// Frame() itself, since nothing else here advances the requests.
class Assets : public ::testing::Test {
protected:
    void SetUp() override { AssetRequests::Reset(); }
    void TearDown() override {
        // A bundle left loaded would make the next test's load of the same name fail as already
        // loaded.
        AssetBundle::UnloadAllAssetBundles(false);
        AssetRequests::Reset();
        Resources::Clear();
    }
    // One frame of the loop: the clock, then the asset requests.
    void Frame() {
        clock.Advance(1.0f / 30.0f);
        AssetRequests::Update();
    }
    Clock clock;
};

// Creates the missing parent folders and replaces a file already there. Binary mode keeps the
// bytes as given, so "\n" stays one byte and the wave data and packed bundles are not altered on
// any platform.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// What the sample bundles hold, checked the same way for the folder form and the packed form.
void ExpectSampleContents(AssetBundle& base, AssetBundle& window) {
    // The ASSERT checks here leave only this helper; the calling test goes on after a failure.
    auto atlas = base.LoadAsset<SpriteAtlasAsset>("atlas_sample");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->sprites.size(), 2u);
    // y counts up from the bottom: the top row is the strip at y = 1, 3 wide and 1 high, and the
    // pixel at (0, 1) below is the top-left one.
    EXPECT_EQ(atlas->GetSprite("top_row")->rect, Rect(0, 1, 3, 1));
    ASSERT_TRUE(atlas->texture);
    // Compares pointers: a sprite refers to its atlas's own texture, not to a copy.
    EXPECT_EQ(atlas->GetSprite("red")->texture, atlas->texture);
    EXPECT_EQ(atlas->texture->width(), 3);
    EXPECT_EQ(atlas->texture->GetPixel(0, 1), Color32(255, 0, 0, 255));  // the red top-left pixel
    // Loading the texture asset by its own name gives the very object the atlas already uses, so
    // one image is held once.
    EXPECT_EQ(atlas->texture, base.LoadAsset<TextureAsset>("atlas_sample_tex")->texture);
    EXPECT_EQ(base.LoadAsset<TextAsset>("readme")->text(), "A text asset read from its own file.\nSecond line.\n");
    EXPECT_EQ(base.LoadAsset<TextAsset>("GREETING")->text(), "Hello from the base bundle");  // names fold case

    auto config = window.LoadAsset<ConfigTableAsset>("config_sampleinfo");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->typeName, "SampleInfo");
    // A config table keeps its XML as raw text, so the check looks for a literal piece of it.
    EXPECT_NE(config->text.find("<SampleInfo ID=\"2\" name=\"second\" />"), std::string::npos);
    EXPECT_EQ(window.LoadAsset<TextAsset>("notes")->text(), "Inline text may hold <markup> & \"quotes\" in CDATA.");

    auto window_sample = window.LoadAsset<TemplateAsset>("window_sample");
    ASSERT_TRUE(window_sample);
    const TemplateNode& root = *window_sample->root;
    EXPECT_EQ(root.name, "window_sample");
    EXPECT_EQ(root.layer, 5);
    ASSERT_TRUE(root.rect);
    EXPECT_EQ(root.rect->anchorMax, Vector2(1, 1));
    ASSERT_EQ(root.components.size(), 1u);
    EXPECT_EQ(root.components[0].type, "Window_Sample");
    EXPECT_EQ(root.components[0].fields.size(), 3u);  // a list repeats its field name
    const TemplateNode* icon = root.Find("icon");
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->active);
    // A sprite reference is stored as plain text, in the order bundle, asset, sprite.
    EXPECT_EQ(*icon->components[0].Field("sprite"), "sample_base/atlas_sample/red");
    // Find takes a path of child names below the node it is called on, and gives null when a step
    // is not found, as the last check shows.
    const TemplateNode* label = root.Find("ok_btn/label");
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->components[0].enabled);
    const auto& listener = root.Find("ok_btn")->components[1].listeners.at(0);
    EXPECT_EQ(listener.method, "OnOk");
    EXPECT_EQ(root.Find("ok_btn")->tag, "Normal");
    const TemplateNode* model = root.Find("model");
    // A node has a rect only if the template gives it one; this one carries just a plain
    // transform.
    EXPECT_FALSE(model->rect);
    EXPECT_EQ(model->transform.position, Vector3(1, 2, 3));
    EXPECT_EQ(model->transform.euler, Vector3(0, 90, 0));
    EXPECT_EQ(root.Find("no/such"), nullptr);
}

// Follows the order a loader has to keep: manifest first, then the bundles the window depends on,
// then the window itself.
TEST_F(Assets, SyncLoadWithADependencyFromTheManifest) {
    auto manifestBundle = AssetBundle::LoadFromFile(kSampleBundles / "samples_manifest");
    ASSERT_TRUE(manifestBundle);
    auto manifest = manifestBundle->LoadAsset<ManifestAsset>(ManifestAsset::kAssetName);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetAllDependencies("sample_window"), std::vector<std::string>{"sample_base"});
    EXPECT_TRUE(manifest->GetDirectDependencies("sample_base").empty());
    EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"sample_base", "sample_window"}));

    // Holds the dependencies for the rest of the test; deps[0] is sample_base, the only one the
    // manifest names.
    std::vector<std::shared_ptr<AssetBundle>> deps;
    for (const auto& name : manifest->GetAllDependencies("sample_window"))
        deps.push_back(AssetBundle::LoadFromFile(kSampleBundles / name));
    ASSERT_TRUE(deps[0]);
    auto window = AssetBundle::LoadFromFile(kSampleBundles / "sample_window");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->name(), "sample_window");
    ExpectSampleContents(*deps[0], *window);
    EXPECT_EQ(window->LoadAllAssets(AssetKind::Template).size(), 1u);
    EXPECT_EQ(window->LoadAsset("notes", AssetKind::Config), nullptr);  // wrong kind
    EXPECT_EQ(window->LoadAsset("missing"), nullptr);

    {
        // A second load of a loaded bundle gives null and one error, and leaves the first usable:
        // the window still hands out assets below.
        LogCapture log;
        EXPECT_EQ(AssetBundle::LoadFromFile(kSampleBundles / "sample_window"), nullptr);
        EXPECT_EQ(log.Count(LogType::Error, "already loaded"), 1u);
    }
    // Unload(false) closes the bundle but leaves assets already handed out alive. The closed
    // bundle object then answers null, and its name is free to be loaded again.
    auto kept = window->LoadAsset("window_sample");
    window->Unload(false);
    EXPECT_TRUE(kept->live());
    EXPECT_EQ(window->LoadAsset("window_sample"), nullptr);
    auto again = AssetBundle::LoadFromFile(kSampleBundles / "sample_window");
    ASSERT_TRUE(again);
    auto text = again->LoadAsset("notes");
    // Unload(true) takes the assets with it. The pointer held here stays non-null, so live() is
    // what tells that the asset is gone.
    again->Unload(true);
    EXPECT_FALSE(text->live());
}

// Requests advance side by side, one step a frame: with 3 frames each, both loads started together
// are done after the third frame.
TEST_F(Assets, AsyncLoadsFinishOverFrames) {
    AssetRequests::SetFramesPerRequest(3);
    auto base = AssetBundle::LoadFromFileAsync(kSampleBundles / "sample_base");
    auto missing = AssetBundle::LoadFromFileAsync(kSampleBundles / "no_such_bundle");
    EXPECT_FALSE(base->isDone());
    Frame();
    // One of three frames has passed, so progress is 1/3; it reaches exactly 1 when the request is
    // done.
    EXPECT_NEAR(base->progress(), 1.0f / 3, 1e-6);
    Frame();
    EXPECT_FALSE(base->isDone());
    Frame();
    ASSERT_TRUE(base->isDone());
    EXPECT_EQ(base->progress(), 1.0f);
    ASSERT_TRUE(base->bundle());
    // A failed load still becomes done, so waiting code does not hang; the null bundle and the
    // error text tell the failure.
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->bundle(), nullptr);
    EXPECT_FALSE(missing->error().empty());

    AssetRequests::SetFramesPerRequest(1);
    auto window = AssetBundle::LoadFromFileAsync(kSampleBundles / "sample_window");
    Frame();
    ASSERT_TRUE(window->isDone() && window->bundle());
    auto one = window->bundle()->LoadAssetAsync("window_sample", AssetKind::Template);
    auto all = base->bundle()->LoadAllAssetsAsync(AssetKind::Text);
    auto absent = window->bundle()->LoadAssetAsync("absent");
    // Before its frame has run, a request answers null rather than loading at once.
    EXPECT_EQ(one->asset(), nullptr);
    Frame();
    ASSERT_TRUE(one->isDone());
    EXPECT_EQ(one->asset()->name, "window_sample");
    // The base bundle's two texts are readme and greeting.
    EXPECT_EQ(all->allAssets().size(), 2u);
    EXPECT_TRUE(absent->isDone());
    EXPECT_EQ(absent->asset(), nullptr);  // a missing asset is no error
    EXPECT_TRUE(absent->error().empty());
    // Finished requests leave the queue, whether they found something or not.
    EXPECT_EQ(AssetRequests::pending(), 0u);

    // A failure injected by name.
    AssetRequests::SetFailure("sample_window", true);
    // Without this unload the load below would fail as already loaded, and the injected failure
    // would not be what is tested.
    window->bundle()->Unload(false);
    auto failed = AssetBundle::LoadFromFileAsync(kSampleBundles / "sample_window");
    Frame();
    EXPECT_TRUE(failed->isDone());
    EXPECT_FALSE(failed->bundle());
}

TEST_F(Assets, PackedFormLoadsFromMemoryWithTheSameContents) {
    auto basePacked = AssetBundle::Pack(kSampleBundles / "sample_base");
    auto windowPacked = AssetBundle::Pack(kSampleBundles / "sample_window");
    ASSERT_TRUE(basePacked && windowPacked);
    auto base = AssetBundle::LoadFromMemory(
        std::span(reinterpret_cast<const uint8_t*>(basePacked->data()), basePacked->size()));
    ASSERT_TRUE(base);
    // The request finishes in a later frame, so it is handed a vector of its own instead of a view
    // of windowPacked.
    auto request = AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t>(windowPacked->begin(), windowPacked->end()));
    // One frame is enough at the frame count that Reset leaves in place.
    Frame();
    ASSERT_TRUE(request->bundle());
    ExpectSampleContents(*base, *request->bundle());

    // The packed file loads from disk too.
    enginetest::TempDir dir;
    // The base loaded from memory holds the name sample_base, which the load from disk needs.
    base->Unload(false);
    // The file name has nothing to do with the bundle's name, which comes from the packed
    // contents.
    WriteFile(dir / "5d41402abc4b2a76b9719d911017c592", *basePacked);
    auto fromFile = AssetBundle::LoadFromFile(dir / "5d41402abc4b2a76b9719d911017c592");
    ASSERT_TRUE(fromFile);
    // The two lines have 36 and 12 characters, each with a newline: 37 + 13 = 50 bytes.
    EXPECT_EQ(fromFile->LoadAsset<TextAsset>("readme")->bytes.size(), 50u);
}

TEST_F(Assets, BadBundlesAndAssetsGiveErrorsNotCrashes) {
    enginetest::TempDir dir;
    struct Case {
        const char* what;
        std::string index;  // bundle.xml
        // False when the index itself is refused; true when the bundle opens and the fault shows
        // only once the asset is asked for.
        bool bundleLoads;
        const char* asset;  // asset that must fail to load
    } cases[] = {
        {"bad XML", "<bundle name=\"b\" format=\"1\"><asset name=\"x\" kind=\"text\">", false, nullptr},
        {"not a bundle", "<node name=\"x\"/>", false, nullptr},
        {"no name", "<bundle format=\"1\"/>", false, nullptr},
        {"future format", "<bundle name=\"b\" format=\"9\"/>", false, nullptr},
        {"bad template XML", "<bundle name=\"b\"><asset name=\"t\" kind=\"template\" file=\"t.xml\"/></bundle>", true,
         "t"},
        {"bad layer",
         "<bundle name=\"b\"><asset name=\"t\" kind=\"template\"><node name=\"n\" layer=\"40\"/></asset></bundle>",
         true, "t"},
        {"bad vector",
         "<bundle name=\"b\"><asset name=\"t\" kind=\"template\"><node name=\"n\"><transform p=\"1 x 3\"/></node></asset></bundle>",
         true, "t"},
        {"file outside", "<bundle name=\"b\"><asset name=\"x\" kind=\"text\" file=\"../secret.txt\"/></bundle>", true,
         "x"},
        {"missing file", "<bundle name=\"b\"><asset name=\"x\" kind=\"text\" file=\"none.txt\"/></bundle>", true, "x"},
        {"bad image", "<bundle name=\"b\"><asset name=\"x\" kind=\"texture\" encoding=\"base64\">AAAA</asset></bundle>",
         true, "x"},
        {"bad base64", "<bundle name=\"b\"><asset name=\"x\" kind=\"text\" encoding=\"base64\">*!*</asset></bundle>",
         true, "x"},
        {"atlas of itself", "<bundle name=\"b\"><asset name=\"a\" kind=\"atlas\" texture=\"a\"/></bundle>", true, "a"},
        {"config without type", "<bundle name=\"b\"><asset name=\"c\" kind=\"config\">x</asset></bundle>", true, "c"},
    };
    // The file outside the bundle folder really exists, so "../secret.txt" fails because it leaves
    // the folder and not because nothing is there.
    WriteFile(dir / "secret.txt", "secret");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path folder = dir / "bundle";
        // Clears the previous case's files, so that no case finds what another one wrote.
        fs::remove_all(folder);
        WriteFile(folder / "bundle.xml", c.index);
        // The outer node is never closed, so this is malformed XML. Only the "bad template XML"
        // case refers to it.
        WriteFile(folder / "t.xml", "<node name=\"t\"><node name=\"unclosed\"></node>");
        LogCapture log;
        auto bundle = AssetBundle::LoadFromFile(folder);
        EXPECT_EQ(bundle != nullptr, c.bundleLoads);
        if (bundle && c.asset) {
            EXPECT_EQ(bundle->LoadAsset(c.asset), nullptr);
            // Most cases name their bundle "b"; one left loaded would make the next load fail for
            // the wrong reason.
            bundle->Unload(false);
        }
        EXPECT_GE(log.Count(LogType::Error), 1u);
    }

    // A bad manifest bundle: unknown kinds are skipped, the rest still loads.
    fs::remove_all(dir / "bundle");
    // Here a needs b, while b needs a and c.
    WriteFile(dir / "bundle/bundle.xml",
              "<bundle name=\"m\"><asset name=\"odd\" kind=\"sound\"/><asset name=\"manifest\" kind=\"manifest\">"
              "<bundle name=\"a\"><dep>b</dep></bundle><bundle name=\"b\"><dep>a</dep><dep>c</dep></bundle>"
              "</asset></bundle>");
    LogCapture log;
    auto manifestBundle = AssetBundle::LoadFromFile(dir / "bundle");
    ASSERT_TRUE(manifestBundle);
    EXPECT_EQ(log.Count(LogType::Error, "odd"), 1u);
    auto manifest = manifestBundle->LoadAsset<ManifestAsset>("manifest");
    ASSERT_TRUE(manifest);
    // From a the walk reaches b; b leads back to a, which is left out of its own list, and on to
    // c.
    EXPECT_EQ(manifest->GetAllDependencies("a"), (std::vector<std::string>{"b", "c"}));  // a cycle ends
}

// A RIFF/WAVE file: 8-bit mono at `rate`, `samples` bytes of data, with a chunk before the data.
std::string Wave(uint32_t rate, uint32_t samples, uint32_t declaredData = 0) {
    // Appends v lowest byte first, as RIFF wants its numbers: 8000 is 0x1F40, so 4 bytes give 40
    // 1F 00 00.
    auto le = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::string fmt = "fmt ";
    // The size of the fields that follow: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
    le(fmt, 16, 4);
    le(fmt, 1, 2);  // PCM
    le(fmt, 1, 2);  // mono
    le(fmt, rate, 4);
    // At one byte per sample and one channel this equals the rate, so a clip's length is its data
    // bytes divided by the rate.
    le(fmt, rate, 4);  // bytes per second
    le(fmt, 1, 2);
    le(fmt, 8, 2);
    std::string body = "WAVE" + fmt + "LIST";
    le(body, 3, 4);
    // The chunk declares 3 bytes but takes 4, as RIFF chunks start on even offsets; a reader that
    // ignores the pad byte misses the data chunk. The explicit length 4 keeps the zero byte in the
    // string.
    body += std::string("abc\0", 4);  // odd size, padded
    body += "data";
    // A declared size of 0 means the true one; any other value is written as it is, while the data
    // stays `samples` bytes long.
    le(body, declaredData ? declaredData : samples, 4);
    // 0x80 is the middle of unsigned 8-bit audio, which is silence.
    body += std::string(samples, '\x80');
    std::string out = "RIFF";
    // Counts everything after this field: 4 for WAVE, 24 for the format, 12 for LIST, 8 for the
    // data header and the samples, so 2048 for 2000 samples.
    le(out, static_cast<uint32_t>(body.size()), 4);
    return out + body;
}

TEST_F(Assets, AudioClipsTakeTheirLengthFromTheirWaveDataOrAGivenLength) {
    enginetest::TempDir dir;
    WriteFile(dir / "b/click.wav", Wave(8000, 2000));
    WriteFile(dir / "b/cut.wav", Wave(8000, 4000, 0xFFFFFFFFu));  // a size never patched: the bytes there count
    // The length 20 is given because the text holds zero bytes and would otherwise end at the
    // first. The 12 in the header covers WAVE, "data" and the empty data size.
    WriteFile(dir / "b/junk.wav", std::string("RIFF\x0c\0\0\0WAVEdata\0\0\0\0", 20));  // data without a format
    WriteFile(
        dir / "b/bundle.xml",
        "<bundle name=\"b\"><asset name=\"click\" kind=\"audio\" file=\"click.wav\"/>"
        "<asset name=\"cut\" kind=\"audio\" file=\"cut.wav\"/><asset name=\"junk\" kind=\"audio\" file=\"junk.wav\"/>"
        "<asset name=\"beep\" kind=\"audio\" length=\"0.75\"/><asset name=\"mute\" kind=\"audio\" length=\"0\"/>"
        "<asset name=\"note\" kind=\"text\">x</asset></bundle>");
    auto packed = AssetBundle::Pack(dir / "b");
    ASSERT_TRUE(packed);
    for (bool fromMemory : {false, true}) {
        SCOPED_TRACE(fromMemory ? "packed" : "folder");
        auto bundle = fromMemory ? AssetBundle::LoadFromMemory(
                                       std::span(reinterpret_cast<const uint8_t*>(packed->data()), packed->size()))
                                 : AssetBundle::LoadFromFile(dir / "b");
        ASSERT_TRUE(bundle);
        auto click = bundle->LoadAsset<AudioClipAsset>("Click");
        ASSERT_TRUE(click && click->clip);
        // The clip bears the name in the index, not the spelling it was asked for with.
        EXPECT_EQ(click->clip->name, "click");
        EXPECT_FLOAT_EQ(click->clip->length, 0.25f);
        EXPECT_FLOAT_EQ(bundle->LoadAsset<AudioClipAsset>("cut")->clip->length, 0.5f);
        EXPECT_FLOAT_EQ(bundle->LoadAsset<AudioClipAsset>("beep")->clip->length, 0.75f);
        // click, cut and beep; junk and mute cannot be loaded and are left out instead of failing
        // the whole call.
        EXPECT_EQ(bundle->LoadAllAssets(AssetKind::AudioClip).size(), 3u);
        EXPECT_EQ(bundle->LoadAsset("note", AssetKind::AudioClip), nullptr);
        // Opened after LoadAllAssets, so the counts of 1 belong to the two single loads below.
        LogCapture log;
        EXPECT_EQ(bundle->LoadAsset("junk"), nullptr);
        EXPECT_EQ(bundle->LoadAsset("mute"), nullptr);
        EXPECT_EQ(log.Count(LogType::Error, "audio [junk]: data before a format"), 1u);
        EXPECT_EQ(log.Count(LogType::Error, "audio [mute]"), 1u);
        // Both passes load a bundle named "b", so the first must give the name back.
        bundle->Unload(false);
    }
}

// With 100000 assets, comparing each name with all the others would take some ten billion steps.
// No time is measured here; slow indexing shows as a test that runs very long.
TEST_F(Assets, ALargeIndexLoadsInLinearTime) {
    std::string index = "<bundle name=\"big\" format=\"1\">";
    constexpr int kAssets = 100000;
    for (int i = 0; i < kAssets; ++i)
        index += "<asset name=\"Text" + std::to_string(i) + "\" kind=\"text\">" + std::to_string(i) + "</asset>";
    // Names fold case, so this repeats "Text7". It is logged and dropped: the count stays at
    // 100000 and the first text, "7", is kept.
    index += "<asset name=\"text7\" kind=\"text\">repeat</asset></bundle>";
    LogCapture log;
    // The bytes are the bare index XML, without Pack: LoadFromMemory takes that form too.
    auto bundle = AssetBundle::LoadFromMemory(std::span(reinterpret_cast<const uint8_t*>(index.data()), index.size()));
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->GetAllAssetNames().size(), static_cast<size_t>(kAssets));
    EXPECT_EQ(log.Count(LogType::Error, "listed twice"), 1u);
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("TEXT7")->text(), "7");
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("text99999")->text(), "99999");
    bundle->Unload(false);
}

// Inline texts are found by a byte search rather than by the XML parser: whatever the file holds, each asset reads
// the text the parser gives its element, and a file the parser refuses is refused at the same offset.
TEST_F(Assets, InlineTextsReadAsTheParserReadsThem) {
    const std::string cases[] = {
        "<![CDATA[plain <b>markup</b> & ]] and ]> inside]]>",
        "<![CDATA[line\r\nends\rturned]]>",
        "<![CDATA[first]]><![CDATA[second]]>",
        "before<![CDATA[after]]>",
        "<![CDATA[]]>",
        "<!-- <![CDATA[ in a comment --><![CDATA[real]]>",
        "<!-- <![CDATA[ in a comment ]]> --><![CDATA[real]]>",
        "<![CDATA[<asset name=\"inner\" kind=\"text\"><![CDATA[x]]]]><![CDATA[>]]>",
        "<![CDATA[never closed",
        "<![CDATA[closed]]><![CDATA[then not",
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(content);
        const std::string file = "<bundle name=\"inline\" format=\"1\"><asset name=\"a\" kind=\"text\">" + content +
                                 "</asset><asset name=\"c\" kind=\"config\" type=\"T\"><![CDATA[<config/>]]></asset>"
                                 "<asset name=\"b\" kind=\"text\"><![CDATA[last]]></asset></bundle>";
        // pugixml's own reading is the expected result. By default it drops comments and turns
        // \r\n and \r into \n, and text() gives only the first text or CDATA child: two sections
        // read as "first", and "before" hides the section after it.
        pugi::xml_document expected;
        const pugi::xml_parse_result parsed = expected.load_buffer(file.data(), file.size());
        LogCapture log;
        auto bundle =
            AssetBundle::LoadFromMemory(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
        if (!parsed) {
            EXPECT_FALSE(bundle);
            EXPECT_EQ(log.Count(LogType::Error, "bad XML at offset " + std::to_string(parsed.offset) + ":"), 1u);
            continue;
        }
        ASSERT_TRUE(bundle);
        // Walks the assets the parser found, not a fixed list. In the "never closed" case the
        // section runs on to the ]]> of asset c, so c becomes part of a's text and only a and b
        // remain.
        for (pugi::xml_node node : expected.document_element().children("asset")) {
            const std::string name = node.attribute("name").value();
            auto asset = bundle->LoadAsset(name);
            ASSERT_TRUE(asset) << name;
            if (auto text = std::dynamic_pointer_cast<TextAsset>(asset)) EXPECT_EQ(text->text(), node.text().get());
            else EXPECT_EQ(std::dynamic_pointer_cast<ConfigTableAsset>(asset)->text, node.text().get());
        }
        // Every case uses the bundle name "inline".
        bundle->Unload(false);
    }
}

TEST_F(Assets, BuiltInResourcesByName) {
    Resources::SetRoot(kSamples / "resources");
    auto text = Resources::Load<TextAsset>("sample_text");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "A built-in text resource.");
    // The second load returns the same object, not an equal one.
    EXPECT_EQ(Resources::Load("sample_text"), text);  // kept
    auto tree = Resources::Load<TemplateAsset>("sample_template");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->root->components.at(0).type, "Text");
    auto record = Resources::Load<TextAsset>("sample_record");  // a record's XML is handed out as text
    ASSERT_TRUE(record);
    EXPECT_NE(record->text().find("<InternalAssetList>"), std::string::npos);
    // A wrong kind or an unknown name just gives null; a path that climbs out of the root is also
    // logged as refused.
    EXPECT_EQ(Resources::Load("sample_text", AssetKind::Template), nullptr);
    EXPECT_EQ(Resources::Load("missing"), nullptr);
    {
        LogCapture log;
        EXPECT_EQ(Resources::Load("../bundles/sample_base/readme"), nullptr);
        EXPECT_EQ(log.Count(LogType::Error, "refused"), 1u);
    }
    // sample_text, sample_template and sample_record; the failed loads add nothing.
    EXPECT_EQ(Resources::loadedCount(), 3u);
    // An asset counts as unused once nobody outside holds it, so these two pointers must be
    // dropped before the unload.
    tree.reset();
    record.reset();
    auto unload = Resources::UnloadUnusedAssets();
    Frame();
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(Resources::loadedCount(), 1u);  // the text is still held here
    // Unloading by name of the asset drops it at once, even though `text` still points to it.
    Resources::UnloadAsset(text);
    EXPECT_EQ(Resources::loadedCount(), 0u);
    Resources::CollectGarbage();
    EXPECT_EQ(Resources::garbageCollections(), 1);
}

}  // namespace
