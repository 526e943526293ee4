#include "platform/scene/SceneFormat.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "platform/scene/JsonFields.h"

namespace engine {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A JSON value with the text of its scalars and keys as written: re-printing a parsed number
// could turn 0.1 into 0.10000000149 or 1.0 into 1.
struct Node {
    enum Kind { Scalar, Array, Object } kind = Scalar;
    std::string text;               // a scalar's token, quotes and escapes included
    std::vector<std::string> keys;  // an object's keys as written, quoted
    std::vector<Node> items;        // array elements or object values
};

// Reads text that parseJson has already accepted, so it only has to split it into tokens.
class Reader {
  public:
    explicit Reader(const std::string& text) : s_(text) {
        if (s_.starts_with("\xEF\xBB\xBF")) i_ = 3;  // a byte-order mark, which parseJson skips
    }

    Node value() {
        skipSpace();
        Node n;
        if (s_[i_] == '{' || s_[i_] == '[') {
            const bool object = s_[i_] == '{';
            const char close = object ? '}' : ']';
            n.kind = object ? Node::Object : Node::Array;
            ++i_;
            skipSpace();
            while (s_[i_] != close) {
                if (object) {
                    n.keys.push_back(token());
                    skipSpace();
                    ++i_;  // ':'
                }
                n.items.push_back(value());
                skipSpace();
                if (s_[i_] == ',') ++i_;
                skipSpace();
            }
            ++i_;
            return n;
        }
        n.text = token();
        return n;
    }

  private:
    void skipSpace() {
        while (i_ < s_.size() && isSpace(s_[i_])) ++i_;
    }
    std::string token() {
        const std::size_t start = i_;
        if (s_[i_] == '"') {
            for (++i_; s_[i_] != '"'; ++i_)
                if (s_[i_] == '\\') ++i_;
            ++i_;
        } else {
            while (i_ < s_.size() && !isSpace(s_[i_]) &&
                   std::string_view(",:]}").find(s_[i_]) == std::string_view::npos)
                ++i_;
        }
        return s_.substr(start, i_ - start);
    }

    const std::string& s_;
    std::size_t i_ = 0;
};

bool plain(const Node& n) {
    if (n.kind == Node::Scalar) return true;
    for (const Node& item : n.items)
        if (item.kind != Node::Scalar) return false;
    return true;
}

// Plain values and arrays or objects of them: what may stand on one line.
bool shallow(const Node& n) {
    for (const Node& item : n.items)
        if (!plain(item)) return false;
    return true;
}

std::string oneLine(const Node& n) {
    if (n.kind == Node::Scalar) return n.text;
    if (n.items.empty()) return n.kind == Node::Array ? "[]" : "{}";
    std::string s = n.kind == Node::Array ? "[" : "{ ";
    for (std::size_t k = 0; k < n.items.size(); ++k) {
        if (k) s += ", ";
        if (n.kind == Node::Object) s += n.keys[k] + ": ";
        s += oneLine(n.items[k]);
    }
    s += n.kind == Node::Array ? "]" : " }";
    return s;
}

// column: where the value starts on its line; tail: what follows it there (a comma).
void write(const Node& n, int indent, std::size_t column, std::size_t tail, std::string& out) {
    // Scalars and empty arrays and objects are shallow too, and always one line.
    if (shallow(n)) {
        const std::string line = oneLine(n);
        if (n.items.empty() ||
            column + line.size() + tail <= static_cast<std::size_t>(kSceneFormatWidth)) {
            out += line;
            return;
        }
    }
    const std::string inner(indent + 2, ' ');
    out += n.kind == Node::Array ? "[\n" : "{\n";
    for (std::size_t k = 0; k < n.items.size(); ++k) {
        out += inner;
        std::size_t at = inner.size();
        if (n.kind == Node::Object) {
            out += n.keys[k] + ": ";
            at += n.keys[k].size() + 2;
        }
        const bool last = k + 1 == n.items.size();
        write(n.items[k], indent + 2, at, last ? 0 : 1, out);
        out += last ? "\n" : ",\n";
    }
    out += std::string(indent, ' ');
    out += n.kind == Node::Array ? "]" : "}";
}

}  // namespace

bool formatSceneJson(const std::string& text, std::string& out, std::string& error) {
    nlohmann::json checked;
    if (!parseJson(text, checked, error)) return false;
    const Node root = Reader(text).value();
    std::string formatted;
    write(root, 0, 0, 0, formatted);
    out = std::move(formatted) + "\n";
    return true;
}

}  // namespace engine
