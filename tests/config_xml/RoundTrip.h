#pragma once
// Write, read back and write again: the texts must agree.
#include <gtest/gtest.h>

#include <string>

#include "FreshProcess.h"
#include "config_xml/ConfigExtendedMethods.h"

namespace roundtrip {

// A suite whose record families have their forms registered once before its first test, as the
// layers' start-up registers them in the client.
template <void (*... Register)()>
struct WithForms : ::testing::Test {
    static void SetUpTestSuite() { (Register(), ...); }
};

// The start tag (or whole self-closing element) and content of an element written under `node`.
inline std::pair<std::string, std::string> Split(const std::string& xml, const std::string& node) {
    auto m = configxml::text::FindElement(xml, node, configxml::text::ElementForm::Plain);
    if (!m) return {xml, ""};
    return {std::string(m->text), std::string(m->content)};
}

template <class T>
T Read(const std::string& xml, const std::string& node, int32_t source = 0) {
    auto [text, content] = Split(xml, node);
    return configxml::ConfigExtendedMethods::FromXml<T>(source, text, content, node);
}

// Writes `value` as `node`, reads it and writes the result again; returns the first text.
template <class T>
std::string Check(const T& value, const std::string& node, int depth = 1) {
    std::string first = configxml::ConfigExtendedMethods::ToXml(value, node, depth, false);
    T back = Read<T>(first, node);
    std::string second = configxml::ConfigExtendedMethods::ToXml(back, node, depth, false);
    EXPECT_EQ(first, second);
    return first;
}

// A whole table through the document form.
template <class Table>
std::string CheckTable(const Table& table) {
    std::string first = configxml::ConfigExtendedMethods::ToXml(table);
    auto back = configxml::ConfigExtendedMethods::FromXml<std::shared_ptr<Table>>(0, first);
    EXPECT_TRUE(back);
    std::string second = back ? configxml::ConfigExtendedMethods::ToXml(*back) : std::string();
    EXPECT_EQ(first, second);
    return first;
}

}  // namespace roundtrip
