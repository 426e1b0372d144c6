#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetObject.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateNode.h"
#include "engine/log/Console.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

enum class Mode { Off, Slow, Fast };

// A base with a setting of its own, copied by its own copy constructor.
class Dial : public Component {
public:
    template <class V>
    static void Fields(V& v) {
        v("scale", &Dial::scale);
    }
    float scale = 1.0f;

protected:
    Dial() = default;
    Dial(const Dial& o) : Component(o) { CopyOwnFields(*this, o); }
};

// Every kind of entry: plain, ranged enum, through a setter, never in templates; and run-time state left out.
class Gauge : public Dial {
    ENGINE_COMPONENT(Gauge)
public:
    Gauge() = default;
    Gauge(const Gauge& o) : Dial(o) { CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        Dial::Fields(v);
        v("limit", &Gauge::limit);
        v("mode", &Gauge::mode, FieldRange{0, 2});
        v("label", &Gauge::label_, &Gauge::SetLabel);
        v("owner", &Gauge::owner, kNotInTemplate);
    }

    int limit = 10;
    Mode mode = Mode::Off;
    std::string owner = "none";
    int ticks = 0;  // run-time state: not listed
    const std::string& label() const { return label_; }
    void SetLabel(std::string text) {
        label_ = std::move(text);
        ++labelSets;
    }
    int labelSets = 0;  // not listed

private:
    std::string label_ = "gauge";
};

// The same type name as Gauge, another C++ type.
class FakeGauge : public Component {
public:
    static constexpr const char* StaticTypeName() { return "Gauge"; }
    const char* TypeName() const override { return StaticTypeName(); }
    FakeGauge() = default;
    FakeGauge(const FakeGauge&) = default;

protected:
    std::shared_ptr<Component> CloneSelf() const override { return std::make_shared<FakeGauge>(*this); }
};

struct Logged {
    std::vector<std::pair<LogType, std::string>> lines;
    LogSink before;
    Logged() {
        before = Console::SetSink(
            [this](LogType type, std::string_view text) { lines.emplace_back(type, std::string(text)); });
    }
    ~Logged() { Console::SetSink(std::move(before)); }
    bool Has(LogType type, const std::string& part) const {
        for (const auto& [t, text] : lines)
            if (t == type && text.find(part) != std::string::npos) return true;
        return false;
    }
};

class ComponentFields : public ::testing::Test {
protected:
    void SetUp() override { ComponentRegistry::Register<Gauge>(); }
    void TearDown() override { ComponentRegistry::Clear(); }

    std::shared_ptr<GameObject> Build(const std::string& fields) {
        std::string error;
        auto root =
            ParseTemplate("<node name=\"g\"><component type=\"Gauge\">" + fields + "</component></node>", &error);
        EXPECT_TRUE(root) << error;
        asset_ = std::make_shared<TemplateAsset>("g", root);
        return asset_->gameObject();
    }
    Engine engine;
    std::shared_ptr<TemplateAsset> asset_;
};

// Each listed setting is read from the template, carried into every copy and restored by the reset; the base's
// setting too; what the list leaves out is neither copied nor reset.
TEST_F(ComponentFields, OneListDrivesTheReadTheCopyAndTheReset) {
    auto original = Build("<f n=\"scale\">2.5</f><f n=\"limit\">7</f><f n=\"mode\">2</f><f n=\"label\">hp</f>")
                        ->GetComponent<Gauge>();
    ASSERT_TRUE(original);
    EXPECT_EQ(original->scale, 2.5f);
    EXPECT_EQ(original->limit, 7);
    EXPECT_EQ(original->mode, Mode::Fast);
    EXPECT_EQ(original->label(), "hp");
    EXPECT_EQ(original->labelSets, 1);  // through the setter
    original->owner = "boss";
    original->ticks = 5;

    auto copy = asset_->Instantiate()->GetComponent<Gauge>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->scale, 2.5f);
    EXPECT_EQ(copy->limit, 7);
    EXPECT_EQ(copy->mode, Mode::Fast);
    EXPECT_EQ(copy->label(), "hp");
    EXPECT_EQ(copy->owner, "boss");
    EXPECT_EQ(copy->ticks, 0);

    copy->ticks = 3;
    ASSERT_TRUE(ComponentRegistry::ResetFields(*copy));
    const Gauge fresh{};
    EXPECT_EQ(copy->scale, fresh.scale);
    EXPECT_EQ(copy->limit, fresh.limit);
    EXPECT_EQ(copy->mode, fresh.mode);
    EXPECT_EQ(copy->label(), fresh.label());
    EXPECT_EQ(copy->owner, fresh.owner);
    EXPECT_EQ(copy->ticks, 3);
}

// A value out of its range or of the wrong kind is logged and the default kept; a setting no template writes is
// an unknown field there.
TEST_F(ComponentFields, BadValuesKeepTheDefault) {
    Logged log;
    auto gauge = Build("<f n=\"mode\">3</f><f n=\"limit\">many</f><f n=\"owner\">x</f>")->GetComponent<Gauge>();
    ASSERT_TRUE(gauge);
    EXPECT_EQ(gauge->mode, Mode::Off);
    EXPECT_EQ(gauge->limit, 10);
    EXPECT_EQ(gauge->owner, "none");
    EXPECT_TRUE(log.Has(LogType::Warning, "Gauge.limit = \"many\" is not an integer"));
    EXPECT_TRUE(log.Has(LogType::Warning, "Gauge has no field 'owner'"));
}

// A name belongs to one type: another type under it is an error that keeps the first; the same type again is not.
TEST_F(ComponentFields, ANameRegisteredByTwoTypesIsAnError) {
    Logged log;
    ComponentRegistry::RegisterOnce<Gauge>();
    ComponentRegistry::Register<Gauge>();
    EXPECT_TRUE(ComponentRegistry::duplicates().empty());
    EXPECT_TRUE(log.lines.empty());

    ComponentRegistry::RegisterOnce<FakeGauge>();
    ComponentRegistry::Register("Gauge", [](TemplateFields&) { return std::make_shared<FakeGauge>(); });
    EXPECT_EQ(ComponentRegistry::duplicates(), (std::vector<std::string>{"Gauge", "Gauge"}));
    EXPECT_TRUE(log.Has(LogType::Error, "'Gauge' is registered twice"));
    EXPECT_TRUE(Build("")->GetComponent<Gauge>());  // the first stays

    // The engine's own kinds give way silently.
    ComponentRegistry::RegisterDefault<FakeGauge>();
    EXPECT_EQ(ComponentRegistry::duplicates().size(), 2u);
    FakeGauge other;
    EXPECT_FALSE(ComponentRegistry::ResetFields(other));  // not the registered type
}

}  // namespace
