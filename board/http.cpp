/*
 * Finds and sets fields by scanning vectors of pairs from the front. Header names are compared
 * through SameWord, without case, while query keys must match exactly. A finder gives the first
 * match, or an empty string for none, so telling an absent field from an empty one takes HasParam
 * or HeaderCount.
 */
#include "board/http.h"

#include <cctype>

namespace board {

bool SameWord(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string MediaType(const std::string& contentType) {
    // Without a ';' find gives npos, and substr then takes the whole text.
    std::string type = contentType.substr(0, contentType.find(';'));
    const size_t first = type.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    // Both positions are inclusive, hence the + 1: in " text/plain " they are 1 and 10, which
    // gives 10 characters.
    type = type.substr(first, type.find_last_not_of(" \t") - first + 1);
    // The cast is needed because tolower is undefined for a negative char, which a byte above 0x7f
    // can be.
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return type;
}

std::string Request::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (SameWord(key, name)) return value;
    return "";
}

int Request::HeaderCount(const std::string& name) const {
    int count = 0;
    for (const auto& field : headers)
        if (SameWord(field.first, name)) ++count;
    return count;
}

bool Request::HasParam(const std::string& key) const {
    for (const auto& field : params)
        if (field.first == key) return true;
    return false;
}

std::string Request::Param(const std::string& key) const {
    for (const auto& [k, value] : params)
        if (k == key) return value;
    return "";
}

void Response::SetHeader(const std::string& name, const std::string& value) {
    for (auto& field : headers)
        if (SameWord(field.first, name)) {
            field.second = value;
            return;
        }
    headers.emplace_back(name, value);
}

void Response::SetContent(std::string bytes, const std::string& type) {
    body = std::move(bytes);
    SetHeader("Content-Type", type);
}

void Response::Redirect(const std::string& location, int code) {
    status = code;
    SetHeader("Location", location);
}

}  // namespace board
