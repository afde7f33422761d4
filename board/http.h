#pragma once
// The board's own request and answer, as its route handlers see them: no
// handler depends on the HTTP library that carries them (board/server.cpp).

#include <string>
#include <utility>
#include <vector>

namespace board {

using Fields = std::vector<std::pair<std::string, std::string>>;

// How a route's body arrived: the server reads it within the route's bound
// and the body time, and hands the route the outcome.
enum class BodyState {
    None,      // the route takes no body, or none was sent
    Whole,     // `body` holds all of it
    TooLarge,  // declared longer than the route's bound; nothing read
};

struct Request {
    std::string method;
    std::string path;   // decoded, without the query
    std::string query;  // as sent, without the '?'
    std::string remoteAddress;
    Fields headers;                  // in the order sent, names as sent
    Fields params;                   // the query's decoded key=value pairs
    std::vector<std::string> parts;  // what the route's {id} and {name} matched
    std::string body;
    BodyState bodyState = BodyState::None;

    // The first value of a header (names compared without case), or "".
    std::string Header(const std::string& name) const;
    // How many times a header was sent.
    int HeaderCount(const std::string& name) const;
    bool HasParam(const std::string& key) const;
    std::string Param(const std::string& key) const;
};

struct Response {
    int status = 200;
    Fields headers;
    std::string body;

    // Sets a header, replacing one of the same name.
    void SetHeader(const std::string& name, const std::string& value);
    void SetContent(std::string bytes, const std::string& type);
    void Redirect(const std::string& location, int code);
};

// Whether two header names or tokens are equal without regard to case.
bool SameWord(const std::string& a, const std::string& b);

// A media type without its parameters, lowercased and trimmed:
// "Text/Plain ; charset=utf-8" gives "text/plain".
std::string MediaType(const std::string& contentType);

}  // namespace board
