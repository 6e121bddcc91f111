#pragma once
// What the files of the .docx writer share: namespaces, XML helpers, and one function per part.
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "platform/doc/model.h"

namespace doc::docx {

inline constexpr const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr const char* kR =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* kRelType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
inline constexpr const char* kMainType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.";

// Windows-1252 text as UTF-8 XML text, without the bytes XML 1.0 does not allow.
std::string xmlText(std::string_view ansi);
std::string serialize(const pugi::xml_document& xml);
// The XML declaration and the root element with the w: (and r:) namespaces.
pugi::xml_node start(pugi::xml_document& xml, const char* root, bool relationships);
void setVal(pugi::xml_node parent, const char* name, const std::string& value);
std::string num(long v);
void writeRunProperties(pugi::xml_node parent, const CharFormat& f);
// The paragraphs of a story under `parent` (a body, header or footer).
void writeStory(pugi::xml_node parent, const Story& story);

std::string documentPart(const Document& d);
std::string headerFooterPart(const Story& story, const char* root);
std::string stylesPart();
std::string fontTablePart(const Document& d);
std::string settingsPart();

}  // namespace doc::docx
