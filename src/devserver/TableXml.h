#pragma once
// How the sample tables write a list of records inside a record, read as the client's config reader reads it.
#include <string>

#include <pugixml.hpp>

namespace devserver {

// The members of a record list: in the field's wrapper element, the elements named after the field without its
// last "s" ("previewItems" holds "previewItem" elements); other elements there are not members.
template <class F>
void Members(const pugi::xml_node& item, const std::string& field, F each) {
    const std::string member = field.ends_with('s') ? field.substr(0, field.size() - 1) : field;
    for (const auto& m : item.child(field.c_str()).children(member.c_str())) each(m);
}

}  // namespace devserver
