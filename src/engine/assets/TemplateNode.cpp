/*
 * Turns XML into a tree of TemplateNode values and reads the number lists used in its attributes.
 * ParseTemplate loads the text and hands the root element to ParseTemplateNode, which runs the
 * recursive Parser::Node over it. The first bad element or value ends the whole parse: false
 * travels up through the recursion, the reason stays in the caller's error string, and the partly
 * filled tree is dropped. The number parsing is shared by floats and doubles and is also open to
 * other code.
 */
#include "engine/assets/TemplateNode.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr int kMaxDepth = 64;  // deeper trees are refused rather than risk the stack

struct Parser {
    std::string* error;

    // Returns false so that a caller can set the reason and leave in one statement. The error
    // pointer may be null; the parse then fails without a reason.
    bool Fail(const std::string& where, const std::string& what) {
        if (error) *error = "node [" + where + "]: " + what;
        return false;
    }

    // A missing attribute is no error: `out` keeps what it held, which is how the defaults
    // survive.
    bool Floats(const pugi::xml_node& element, const char* attribute, float* out, int count, const std::string& where) {
        pugi::xml_attribute value = element.attribute(attribute);
        if (!value) return true;
        if (ParseFloats(value.value(), out, count)) return true;
        return Fail(where, std::string("bad value for ") + attribute + ": \"" + value.value() + "\"");
    }

    bool Vector2At(const pugi::xml_node& e, const char* a, Vector2& v, const std::string& where) {
        // Seeded with the current value and written back only on success, because a failed parse
        // may already have stored the first number. A rect without a size attribute thus keeps 100
        // by 100.
        float f[2] = {v.x, v.y};
        if (!Floats(e, a, f, 2, where)) return false;
        v = {f[0], f[1]};
        return true;
    }

    bool Vector3At(const pugi::xml_node& e, const char* a, Vector3& v, const std::string& where) {
        float f[3] = {v.x, v.y, v.z};
        if (!Floats(e, a, f, 3, where)) return false;
        v = {f[0], f[1], f[2]};
        return true;
    }

    bool Node(const pugi::xml_node& element, TemplateNode& node, const std::string& parentPath, int depth) {
        if (std::strcmp(element.name(), "node") != 0)
            return Fail(parentPath, std::string("expected <node>, found <") + element.name() + ">");
        node.name = element.attribute("name").value();
        std::string where = parentPath.empty() ? node.name : parentPath + "/" + node.name;
        // The root has depth 0, so depth 64 still passes and 65 is refused. The test stands before
        // the loop over the children, which is what bounds the recursion.
        if (depth > kMaxDepth) return Fail(where, "nested too deeply");
        node.active = element.attribute("active").as_bool(true);
        if (pugi::xml_attribute layer = element.attribute("layer")) {
            int value = -1;
            std::string_view text = layer.value();
            // The whole text must be one integer: "5" passes, "5x" stops before the end, "32" is
            // out of range and an empty value gives an error code.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 31)
                return Fail(where, "layer must be 0..31, not \"" + std::string(text) + "\"");
            node.layer = value;
        }
        // Guarded, since a missing attribute reads as empty text and would wipe the default
        // "Untagged". The label needs no guard, as its default is empty.
        if (pugi::xml_attribute tag = element.attribute("tag")) node.tag = tag.value();
        node.label = element.attribute("label").value();
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element) continue;
            std::string_view kind = child.name();
            if (kind == "transform") {
                if (!Vector3At(child, "p", node.transform.position, where) ||
                    !Vector3At(child, "r", node.transform.euler, where) ||
                    !Vector3At(child, "s", node.transform.scale, where))
                    return false;
            } else if (kind == "rect") {
                // Filled aside and stored once complete. A second rect in the same node therefore
                // replaces the first entirely, while a second transform only overwrites the
                // attributes it has.
                TemplateRect rect;
                if (!Vector2At(child, "minAnchor", rect.anchorMin, where) ||
                    !Vector2At(child, "maxAnchor", rect.anchorMax, where) ||
                    !Vector2At(child, "pivot", rect.pivot, where) || !Vector2At(child, "size", rect.sizeDelta, where) ||
                    !Vector3At(child, "scale", rect.scale, where) || !Vector3At(child, "r", rect.euler, where))
                    return false;
                // The anchored position may be written with two or three numbers.
                if (pugi::xml_attribute pos = child.attribute("pos")) {
                    // "10 20" fails as three numbers and then passes as two. The third slot is
                    // still 0 by then, because from_chars leaves its target alone when it finds no
                    // number.
                    float f[3] = {0, 0, 0};
                    if (!ParseFloats(pos.value(), f, 3) && !ParseFloats(pos.value(), f, 2))
                        return Fail(where, std::string("bad value for pos: \"") + pos.value() + "\"");
                    rect.anchoredPosition = {f[0], f[1], f[2]};
                }
                node.rect = rect;
            } else if (kind == "component") {
                TemplateComponent component;
                component.type = child.attribute("type").value();
                if (component.type.empty()) return Fail(where, "a component without a type");
                component.enabled = child.attribute("enabled").as_bool(true);
                for (pugi::xml_node part : child.children()) {
                    // Other elements inside a component are skipped silently, unlike unknown
                    // elements directly under a node, which fail the parse.
                    std::string_view partKind = part.name();
                    if (partKind == "f") {
                        if (!*part.attribute("n").value())
                            return Fail(where, component.type + ": a field without a name");
                        component.fields.emplace_back(part.attribute("n").value(), part.text().get());
                    } else if (partKind == "listener") {
                        // The values go in by position, so their order must match the members of
                        // TemplateListener.
                        component.listeners.push_back(
                            {part.attribute("event").value(), part.attribute("target").value(),
                             part.attribute("component").value(), part.attribute("method").value(),
                             part.attribute("arg").value()});
                    }
                }
                node.components.push_back(std::move(component));
            } else if (kind == "node") {
                // The reference from back() holds during the recursion, because the nested call
                // grows the child's own list and not this one.
                node.children.emplace_back();
                if (!Node(child, node.children.back(), where, depth + 1)) return false;
            } else {
                return Fail(where, "unknown element <" + std::string(kind) + ">");
            }
        }
        return true;
    }
};

}  // namespace

const std::string* TemplateComponent::Field(std::string_view name) const {
    for (const auto& [key, value] : fields)
        if (key == name) return &value;
    return nullptr;
}

// Takes one name off the path per round: "a/b" looks for "a" among the children, then for "b"
// among the children of that node. The first of several children with the same name wins, and a
// name without a match ends the loop with null.
const TemplateNode* TemplateNode::Find(std::string_view path) const {
    const TemplateNode* node = this;
    while (!path.empty() && node) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const TemplateNode* next = nullptr;
        for (const auto& child : node->children)
            if (child.name == head) {
                next = &child;
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

namespace {

// Reads exactly `count` numbers, whatever the locale. Spaces, tabs and commas may stand before
// each number, so "1,2,3" and "1 2 3" read alike. On failure `out` may be partly overwritten.
template <class T>
bool ParseNumbers(std::string_view text, T* out, int count) {
    const char* p = text.data();
    const char* end = p + text.size();
    for (int i = 0; i < count; ++i) {
        while (p < end && (*p == ' ' || *p == '\t' || *p == ',')) ++p;
        // from_chars accepts a minus sign but no plus, so the plus is skipped by hand.
        if (p < end && *p == '+') ++p;
        auto [next, ec] = std::from_chars(p, end, out[i]);
        // from_chars also reads "inf" and "nan"; the finite test turns them away.
        if (ec != std::errc() || !std::isfinite(out[i])) return false;
        p = next;
    }
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    // Text left over means too many numbers or stray characters: "1 2 3" read as two numbers fails
    // here.
    return p == end;
}

}  // namespace

bool ParseFloats(std::string_view text, float* out, int count) { return ParseNumbers(text, out, count); }
bool ParseDoubles(std::string_view text, double* out, int count) { return ParseNumbers(text, out, count); }

std::shared_ptr<TemplateNode> ParseTemplateNode(const pugi::xml_node& element, std::string* error) {
    auto node = std::make_shared<TemplateNode>();
    Parser parser{error};
    if (!parser.Node(element, *node, "", 0)) return nullptr;
    return node;
}

std::shared_ptr<TemplateNode> ParseTemplate(std::string_view xml, std::string* error) {
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size());
    if (!result) {
        if (error)
            *error = std::string("bad XML at offset ") + std::to_string(result.offset) + ": " + result.description();
        return nullptr;
    }
    // The tree holds its own copies of all strings, so it outlives the local document.
    return ParseTemplateNode(document.document_element(), error);
}

}  // namespace engine
