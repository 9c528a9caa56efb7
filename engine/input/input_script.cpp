/*
 * Turns script text into entries ordered by frame, and entries back into text. LoadFile reads a
 * file and passes its text to Parse, which runs a Parser once over it: a line is split into
 * tokens, read from left to right, checked against the pads connected and touches down so far, and
 * added to the script. Errors are collected instead of thrown, and a single one leaves the
 * result's script empty. FormatLine writes the words that ParseLine and its helpers read, so a
 * change to the format has to be made on both sides.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <utility>

#include "engine/base/text.h"
#include "engine/platform/input_file.h"

namespace engine {
namespace {

// A script made of garbage would otherwise report every line; past this many errors the
// rest of the source is not read.
constexpr size_t kMaxErrors = 50;

// The quoted flag keeps "down" in quotes apart from the bare word down, which have the same text
// once the quotes are stripped.
struct Token {
  std::string text;
  bool quoted = false;
};

// Counting '\r' as space lets files with CRLF line ends parse, since Run splits at '\n' alone.
// '\n' is missing here because it never reaches the tokenizer.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string FormatFloat(float v) {
  // Shortest form means 0.1f is written as 0.1 and not 0.100000001. The longest float needs far
  // fewer than 64 characters, so the "0" below is just a fallback.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back exactly
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

// The counterpart of the quoted branch in Tokenize. Control bytes must be escaped, because Run
// cuts the text at '\n' before it looks at quotes: a newline (0x0A) becomes \x0A, with 0 from the
// high four bits and A from the low four. Bytes from 0x80 up pass unchanged, so UTF-8 names stay
// readable.
std::string QuoteName(std::string_view name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char c : name) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters
    // in the test below.
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7f) {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

// Serves one script only: the last frame, the connected pads and the touches that are down carry
// over from line to line and are never reset. It holds a view of the source name and a reference
// to the result, so both must outlive it.
class Parser {
 public:
  Parser(std::string_view source, InputScriptResult& result) : source_(source), result_(result) {}

  void Run(std::string_view text) {
    size_t pos = 0;
    int lineNo = 0;
    // With <=, a text that ends in a newline gets one more, empty line, which adds nothing. An
    // empty text likewise yields an empty script without errors.
    while (pos <= text.size() && result_.errors.size() < kMaxErrors) {
      size_t nl = text.find('\n', pos);
      std::string_view line =
          text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
      ++lineNo;
      ParseLine(line, lineNo);
      if (nl == std::string_view::npos) break;
      pos = nl + 1;
    }
    // This entry comes on top of the limit, so a script that hits it reports 51 errors, the last
    // with an empty token.
    if (result_.errors.size() >= kMaxErrors) {
      result_.errors.push_back(
          {lineNo, "",
           std::string(source_) + ":" + std::to_string(lineNo) + ": too many errors; the rest is not read"});
    }
    // Entries from good lines were added along the way; dropping them here means a caller can't
    // play half a script.
    if (!result_.ok()) result_.script = InputScript();
  }

 private:
  // "<source>:<line>: <what> \"<token>\"<after>"
  void Error(const std::string& token, const std::string& what, const std::string& after = {}) {
    std::string msg = std::string(source_) + ":" + std::to_string(line_) + ": " + what;
    if (!token.empty()) msg += " " + ShortQuote(token);
    // Text that follows the token, as in: frame "5" comes before frame 9 of an earlier line.
    msg += after;
    result_.errors.push_back({line_, token, std::move(msg)});
  }

  // Splits a line into tokens; false (with an error) for a malformed quoted name.
  bool Tokenize(std::string_view line) {
    tokens_.clear();
    size_t i = 0;
    while (i < line.size()) {
      char c = line[i];
      if (IsSpace(c)) {
        ++i;
      } else if (c == '#') {
        break;
      } else if (c == '"') {
        Token t;
        t.quoted = true;
        ++i;
        bool closed = false;
        while (i < line.size()) {
          char q = line[i++];
          if (q == '"') {
            closed = true;
            break;
          }
          if (q != '\\') {
            t.text += q;
            continue;
          }
          // A backslash as the last character of the line leaves closed false, so it is reported
          // as a missing closing quote and not as a bad escape.
          if (i >= line.size()) break;
          char esc = line[i++];
          if (esc == '"' || esc == '\\') {
            // The bound i + 1 makes sure that both digits exist before they are read. For \x41 the
            // digits give 4 * 16 + 1 = 65, the byte for A.
            t.text += esc;
          } else if (esc == 'x' && i + 1 < line.size() && HexDigit(line[i]) >= 0 &&
                     HexDigit(line[i + 1]) >= 0) {
            t.text += static_cast<char>(HexDigit(line[i]) * 16 + HexDigit(line[i + 1]));
            i += 2;
          } else {
            Error(std::string("\\") + esc, "bad escape in name");
            return false;
          }
        }
        if (!closed) {
          Error("\"" + t.text, "name without closing quote");
          return false;
        }
        tokens_.push_back(std::move(t));
      } else {
        // A bare word ends at a space, a '#' or the end of the line. A quote in the middle of a
        // word doesn't end it and stays part of its text.
        size_t start = i;
        while (i < line.size() && !IsSpace(line[i]) && line[i] != '#') ++i;
        tokens_.push_back({std::string(line.substr(start, i - start)), false});
      }
    }
    return true;
  }

  // The next token, or nullptr with an error saying what was expected.
  const Token* Next(const char* expected) {
    // For "3 pointer move 10" the message reads: missing y position after "10".
    if (next_ >= tokens_.size()) {
      Error("", std::string("missing ") + expected +
                    (next_ > 0 ? " after \"" + tokens_[next_ - 1].text + "\"" : std::string()));
      return nullptr;
    }
    // The pointer stays valid until the next line is tokenized, as tokens_ doesn't change while a
    // line is being read. Callers rely on this when they hold several tokens at once.
    return &tokens_[next_++];
  }

  // A bare token that must not be a quoted name.
  const Token* NextWord(const char* expected) {
    const Token* t = Next(expected);
    if (t && t->quoted) {
      Error(t->text, std::string("expected ") + expected + ", found a quoted name");
      return nullptr;
    }
    return t;
  }

  template <class Int>
  bool ParseInt(const Token& t, Int lo, Int hi, Int& out) {
    const char* b = t.text.data();
    const char* e = b + t.text.size();
    Int v{};
    auto [p, ec] = std::from_chars(b, e, v);
    // p != e refuses trailing characters, such as 12x, which from_chars would accept up to the x.
    // A number too large for Int comes back as an error in ec. out is written only on success.
    if (t.quoted || t.text.empty() || ec != std::errc() || p != e || v < lo || v > hi) return false;
    out = v;
    return true;
  }

  bool NextFloat(const char* expected, float lo, float hi, float& out) {
    const Token* t = NextWord(expected);
    if (!t) return false;
    const char* b = t->text.data();
    const char* e = b + t->text.size();
    float v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    // from_chars also accepts inf and nan. They must be refused here, because nan would pass the
    // range test below: both of its comparisons are false for it.
    if (t->text.empty() || ec != std::errc() || p != e || !std::isfinite(v)) {
      Error(t->text, std::string("bad ") + expected);
      return false;
    }
    if (v < lo || v > hi) {
      Error(t->text, std::string(expected) + " out of range " + FormatFloat(lo) + ".." + FormatFloat(hi));
      return false;
    }
    out = v;
    return true;
  }

  bool NextPosition(float& x, float& y) {
    // The full float range makes the bounds check pass for any finite number, so positions outside
    // the window are allowed. If x is bad, y isn't read and the line gives one error.
    constexpr float kMax = std::numeric_limits<float>::max();
    return NextFloat("x position", -kMax, kMax, x) && NextFloat("y position", -kMax, kMax, y);
  }

  bool End() {
    if (next_ < tokens_.size()) {
      Error(tokens_[next_].text, "unexpected");
      return false;
    }
    return true;
  }

  void Add(InputEvent e) {
    // Checking for leftover tokens first means "5 quit now" is an error and not a quit event.
    if (End()) result_.script.Add(frame_, std::move(e));
  }

  void ParseLine(std::string_view line, int lineNo) {
    line_ = lineNo;
    next_ = 0;
    // Lines that are blank or hold just a comment leave no tokens and end here without an error.
    if (!Tokenize(line) || tokens_.empty()) return;

    const Token* f = NextWord("frame number");
    int frame = 0;
    if (!f) return;
    // The upper limit is one below the largest int, so that frameCount can add 1 to the last frame
    // without overflow.
    if (!ParseInt(*f, 0, std::numeric_limits<int>::max() - 1, frame))
      return Error(f->text, "bad frame number");
    if (frame < lastFrame_) {
      return Error(f->text, "frame",
                   " comes before frame " + std::to_string(lastFrame_) + " of an earlier line");
    }
    // Set before the event itself is read, so a line with a good frame number but a bad event
    // still raises the lowest frame allowed for later lines.
    lastFrame_ = frame;
    frame_ = frame;

    const Token* cmd = NextWord("event");
    if (!cmd) return;
    // Compared exactly, so the format's own words are case-sensitive.
    const std::string& c = cmd->text;
    if (c == "down" || c == "up") {
      const Token* k = NextWord("key name");
      if (!k) return;
      auto key = KeyFromName(k->text);
      if (!key) return Error(k->text, "unknown key");
      Add(c == "down" ? InputEvent::KeyDown(*key) : InputEvent::KeyUp(*key));
    } else if (c == "pointer") {
      ParsePointer();
    } else if (c == "touch") {
      ParseTouch();
    } else if (c == "focus") {
      const Token* w = NextWord("lost or gained");
      if (!w) return;
      if (w->text == "lost")
        Add(InputEvent::FocusLost());
      else if (w->text == "gained")
        Add(InputEvent::FocusGained());
      else
        Error(w->text, "expected lost or gained, found");
    } else if (c == "quit") {
      Add(InputEvent::Quit());
    } else if (c == "pad") {
      ParsePad();
    } else {
      Error(c, "unknown event");
    }
  }

  void ParsePointer() {
    const Token* w = NextWord("move, down or up");
    if (!w) return;
    if (w->text == "move") {
      float x, y;
      if (NextPosition(x, y)) Add(InputEvent::PointerMove(x, y));
    } else if (w->text == "down" || w->text == "up") {
      const Token* b = NextWord("pointer button");
      if (!b) return;
      auto button = PointerButtonFromName(b->text);
      if (!button) return Error(b->text, "unknown pointer button");
      Add(w->text == "down" ? InputEvent::PointerDown(*button) : InputEvent::PointerUp(*button));
    } else {
      Error(w->text, "expected move, down or up, found");
    }
  }

  void ParseTouch() {
    const Token* idTok = NextWord("touch id");
    if (!idTok) return;
    int64_t id = 0;
    if (!ParseInt(*idTok, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), id))
      return Error(idTok->text, "bad touch id");
    const Token* w = NextWord("begin, move, end or cancel");
    if (!w) return;
    const std::string& what = w->text;
    if (what != "begin" && what != "move" && what != "end" && what != "cancel")
      return Error(what, "expected begin, move, end or cancel, found");
    float x, y;
    // The whole line is checked before downTouches_ is consulted or changed, so a malformed begin
    // doesn't mark the touch as down. Since End has been called here, the events below go straight
    // to the script and not through Add.
    if (!NextPosition(x, y) || !End()) return;
    bool down = downTouches_.count(id) > 0;
    if (what == "begin") {
      if (down) return Error(idTok->text, "touch is already down");
      downTouches_.insert(id);
      result_.script.Add(frame_, InputEvent::TouchBegin(id, x, y));
      return;
    }
    if (!down) return Error(idTok->text, "touch is not down");
    if (what == "move") {
      result_.script.Add(frame_, InputEvent::TouchMove(id, x, y));
    } else {
      // End and cancel both free the id, so a later begin may use it again.
      downTouches_.erase(id);
      result_.script.Add(frame_,
                         what == "end" ? InputEvent::TouchEnd(id, x, y) : InputEvent::TouchCancel(id, x, y));
    }
  }

  void ParsePad() {
    const Token* idTok = NextWord("pad id");
    if (!idTok) return;
    int32_t id = 0;
    if (!ParseInt(*idTok, int32_t{0}, std::numeric_limits<int32_t>::max(), id))
      return Error(idTok->text, "bad pad id");
    const Token* w = NextWord("connect, disconnect, down, up or axis");
    if (!w) return;
    const std::string& what = w->text;
    // Looked up before the line is fully read, but reported only once the rest is well formed, so
    // a syntax error takes precedence over a pad that isn't connected.
    bool connected = connectedPads_.count(id) > 0;
    if (what == "connect") {
      // Next is used here and not NextWord, because a quoted token is what is wanted.
      const Token* name = Next("pad name in quotes");
      if (!name) return;
      if (!name->quoted) return Error(name->text, "pad name must be in double quotes, found");
      // An optional family after the name (what SDL's controller type said).
      PadFamily family = PadFamily::Unknown;
      if (next_ < tokens_.size()) {
        const Token& f = tokens_[next_++];
        // A quoted family is refused even if the name inside is a known one, as in connect "Pad"
        // "PS4".
        std::optional<PadFamily> known = f.quoted ? std::nullopt : PadFamilyFromName(f.text);
        if (!known) return Error(f.text, "unknown pad family");
        family = *known;
      }
      if (!End()) return;
      if (connected) return Error(idTok->text, "pad is already connected");
      // A refused connect line never gets here, so later lines for that pad are reported as well
      // and count towards the error limit.
      connectedPads_.insert(id);
      result_.script.Add(frame_, InputEvent::PadConnect(id, name->text, family));
      return;
    }
    if (what != "disconnect" && what != "down" && what != "up" && what != "axis")
      return Error(what, "expected connect, disconnect, down, up or axis, found");
    if (what == "disconnect") {
      if (!End()) return;
      if (!connected) return Error(idTok->text, "pad is not connected");
      connectedPads_.erase(id);
      result_.script.Add(frame_, InputEvent::PadDisconnect(id));
      return;
    }
    InputEvent e;
    if (what == "axis") {
      const Token* a = NextWord("pad axis");
      if (!a) return;
      auto axis = PadAxisFromName(a->text);
      if (!axis) return Error(a->text, "unknown pad axis");
      bool trigger = *axis == PadAxis::TriggerLeft || *axis == PadAxis::TriggerRight;
      float v;
      // Triggers rest at 0 and have no negative side, so -0.5 is fine for LeftX but out of range
      // for TriggerLeft.
      if (!NextFloat("axis value", trigger ? 0.0f : -1.0f, 1.0f, v)) return;
      e = InputEvent::PadAxisMove(id, *axis, v);
    } else {
      const Token* b = NextWord("pad button");
      if (!b) return;
      auto button = PadButtonFromName(b->text);
      if (!button) return Error(b->text, "unknown pad button");
      e = what == "down" ? InputEvent::PadDown(id, *button) : InputEvent::PadUp(id, *button);
    }
    if (!End()) return;
    if (!connected) return Error(idTok->text, "pad is not connected");
    // Shared by down, up and axis, which differ only in how e was built.
    result_.script.Add(frame_, std::move(e));
  }

  std::string_view source_;
  InputScriptResult& result_;
  std::vector<Token> tokens_;
  size_t next_ = 0;
  int line_ = 0;
  int frame_ = 0;
  int lastFrame_ = 0;
  std::set<int32_t> connectedPads_;
  std::set<int64_t> downTouches_;
};

}  // namespace

InputScriptResult InputScript::Parse(std::string_view text, std::string_view sourceName) {
  InputScriptResult result;
  // The Parser is a temporary that is gone after this line, so its view of sourceName needs to
  // last no longer than this call. Errors hold their own copies of the text.
  Parser(sourceName, result).Run(text);
  return result;
}

InputScriptResult InputScript::LoadFile(const std::string& path) {
  // Only a regular file of a sane size: /dev/zero, /dev/urandom or a folder is refused
  // rather than read for ever or played as an empty script.
  std::string text, error;
  const InputFileStatus status = ReadInputFile(path, text, error);
  if (status != InputFileStatus::Ok) {
    InputScriptResult r;
    r.errors.push_back(
        {0, path,
         status == InputFileStatus::Missing ? path + ": cannot open input script" : "input script " + error});
    return r;
  }
  return Parse(text, path);
}

std::string InputScript::FormatLine(int frame, const InputEvent& e) {
  using T = InputEvent::Type;
  std::string s = std::to_string(frame) + " ";
  // These helpers read only the fields of their own event group, so they are called just in the
  // cases where those fields were set.
  auto pos = [&] { return FormatFloat(e.x) + " " + FormatFloat(e.y); };
  auto pad = [&] { return "pad " + std::to_string(e.padId) + " "; };
  auto touch = [&](const char* what) {
    return "touch " + std::to_string(e.touchId) + " " + what + " " + pos();
  };
  switch (e.type) {
    case T::KeyDown:
      return s + "down " + std::string(KeyName(e.key));
    case T::KeyUp:
      return s + "up " + std::string(KeyName(e.key));
    case T::PointerMove:
      return s + "pointer move " + pos();
    case T::PointerDown:
      return s + "pointer down " + std::string(PointerButtonName(e.pointerButton));
    case T::PointerUp:
      return s + "pointer up " + std::string(PointerButtonName(e.pointerButton));
    case T::TouchBegin:
      return s + touch("begin");
    case T::TouchMove:
      return s + touch("move");
    case T::TouchEnd:
      return s + touch("end");
    case T::TouchCancel:
      return s + touch("cancel");
    case T::FocusGained:
      return s + "focus gained";
    case T::FocusLost:
      return s + "focus lost";
    case T::Quit:
      return s + "quit";
    case T::PadConnect:
      // Unknown is left out, because the parser assumes it when no family follows the name. The
      // line reads back as an equal event either way.
      return s + pad() + "connect " + QuoteName(e.name) +
             (e.padFamily == PadFamily::Unknown ? std::string()
                                                : " " + std::string(PadFamilyName(e.padFamily)));
    case T::PadDisconnect:
      return s + pad() + "disconnect";
    case T::PadDown:
      return s + pad() + "down " + std::string(PadButtonName(e.padButton));
    case T::PadUp:
      return s + pad() + "up " + std::string(PadButtonName(e.padButton));
    case T::PadAxisMove:
      return s + pad() + "axis " + std::string(PadAxisName(e.padAxis)) + " " + FormatFloat(e.value);
  }
  // Each enumerator has a case that returns, so this is reached only by a type value outside the
  // enum.
  return s + "quit";
}

std::string InputScript::ToText() const {
  std::string out;
  // Entries are already in frame order, which the parser insists on when it reads the text back.
  for (const InputScriptEntry& en : entries_) {
    out += FormatLine(en.frame, en.event);
    out += '\n';
  }
  return out;
}

bool InputScript::SaveFile(const std::string& path) const {
  // Binary mode keeps '\n' as it is on platforms that would turn it into CRLF in text mode.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << ToText();
  // Written text may still sit in the stream's buffer. Without the flush, a full disk could show
  // up only when the stream closes, after the result was returned.
  out.flush();
  return static_cast<bool>(out);
}

void InputScript::Add(int frame, InputEvent event) {
  // Negative frames are moved to 0, the lowest number the parser accepts.
  frame = std::max(frame, 0);
  // upper_bound finds the first entry with a later frame, so a new event goes behind those of its
  // own frame. With frames 0, 5, 5, 9, adding 5 inserts at index 3, just before the 9. Events
  // added in frame order land at the end, and nothing has to be shifted.
  auto it = std::upper_bound(entries_.begin(), entries_.end(), frame,
                             [](int f, const InputScriptEntry& en) { return f < en.frame; });
  entries_.insert(it, InputScriptEntry{frame, std::move(event)});
}

}  // namespace engine
