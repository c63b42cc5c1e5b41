// Reader of the effect file format: one keyword per line, numbers checked for range before use.
#include "modules/particles/effect_file.h"

#include "platform/data_paths.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// Turns the text of an effect file into emitter descriptions, or into a message naming the line at
// fault. MP_ReadEffectFile checks the size and bytes, cuts each line into words and feeds them in
// file order to a Reader, which remembers between lines whether the header was seen and whether an
// emitter is open. Setting fills the open description, End completes it and adds it to the list,
// and Finish hands the list over only after the whole file was accepted, so a refused file yields
// no emitters.
constexpr size_t kMaxFileBytes = 1u << 20;
constexpr size_t kMaxEmitters = 64;
constexpr size_t kMaxKeys = 16;

// The whole word must be a number, so "12px" fails at the p. The range is checked on the double,
// before narrowing to float, and the result is written only on success.
bool ParseFloat(const std::string& text, float lo, float hi, float* out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old error would refuse a
    // good number.
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // A NaN is neither below lo nor above hi, so the range test alone would let it through.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < lo || v > hi)
        return false;
    *out = static_cast<float>(v);
    return true;
}

bool ParseInt(const std::string& text, long lo, long hi, long* out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    // On overflow strtol returns the largest long. Where long has 32 bits that is 2147483647, the
    // highest seed allowed, so only errno tells the two apart.
    if (errno != 0 || *end != '\0' || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// The length is checked first because strtoul would read a short "FFF" as 0x000FFF; "FF8000" gives
// 0xFF8000.
bool ParseRgb(const std::string& text, uint32_t* out) {
    if (text.size() != 6)
        return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 16);
    if (*end != '\0')
        return false;
    *out = static_cast<uint32_t>(v);
    return true;
}

// The words must match exactly, case included; for any other word the result is left untouched.
bool ParseSwitch(const std::string& text, const char* on, const char* off, bool* out) {
    if (text == on) {
        *out = true;
        return true;
    }
    if (text == off) {
        *out = false;
        return true;
    }
    return false;
}

// Takes one line at a time and stops being useful at the first false, after which Error holds the
// message. The order it enforces is the header, then emitters, each closed by "end" before the
// next begins.
class Reader {
public:
    // words must hold at least one word; the caller skips empty lines. The number is stored first
    // because Fail puts it into the message.
    bool Line(int number, const std::vector<std::string>& words) {
        line_ = number;
        const std::string& key = words[0];
        if (!headerSeen_) {
            if (key != "particles" || words.size() != 2 || words[1] != "1")
                return Fail("the file must start with \"particles 1\"");
            headerSeen_ = true;
            return true;
        }
        if (key == "emitter") {
            if (current_)
                return Fail("\"emitter\" inside an emitter (missing \"end\")");
            if (words.size() != 2)
                return Fail("\"emitter\" takes one name");
            // Counts closed emitters, so the 64th may still open and the 65th is refused.
            if (out_.size() >= kMaxEmitters)
                return Fail("too many emitters");
            current_ = true;
            // Starts from the defaults, so nothing set in the previous emitter carries over.
            desc_ = MP_EmitterDesc();
            desc_.name = words[1];
            return true;
        }
        if (!current_)
            return Fail("\"" + key + "\" outside an emitter");
        if (key == "end")
            return End(words);
        return Setting(words);
    }

    bool Finish(std::vector<MP_EmitterDesc>& out) {
        if (!headerSeen_)
            return Fail("the file is empty");
        if (current_)
            return Fail("the last emitter has no \"end\"");
        if (out_.empty())
            return Fail("no emitter");
        out = std::move(out_);
        return true;
    }

    const std::string& Error() const { return error_; }
    // Returns false so that callers can record the message and give up in one statement, also
    // after an || as the life and duration checks do.
    bool Fail(const std::string& message) {
        std::ostringstream text;
        text << "line " << line_ << ": " << message;
        error_ = text.str();
        return false;
    }

private:
    // The texture is the one setting an emitter cannot leave out; everything else has a default.
    bool End(const std::vector<std::string>& words) {
        if (words.size() != 1)
            return Fail("\"end\" takes nothing");
        if (desc_.texture.empty())
            return Fail("emitter \"" + desc_.name + "\" has no texture");
        // Without keys of its own an emitter gets one white colour key and one alpha key of 255,
        // both at life share 0, so neither list is empty in a finished description.
        if (desc_.colors.empty())
            desc_.colors.push_back(MP_ColorKey());
        if (desc_.alphas.empty())
            desc_.alphas.push_back(MP_AlphaKey());
        out_.push_back(std::move(desc_));
        current_ = false;
        return true;
    }

    // The first number may already be stored when the second fails. That does no harm, since the
    // failure refuses the whole file.
    bool Pair(const std::vector<std::string>& w, float lo, float hi, float* a, float* b) {
        if (w.size() != 3 || !ParseFloat(w[1], lo, hi, a) || !ParseFloat(w[2], lo, hi, b))
            return Fail("\"" + w[0] + "\" takes two numbers between " + Num(lo) + " and " + Num(hi));
        return true;
    }
    bool One(const std::vector<std::string>& w, float lo, float hi, float* a) {
        if (w.size() != 2 || !ParseFloat(w[1], lo, hi, a))
            return Fail("\"" + w[0] + "\" takes one number between " + Num(lo) + " and " + Num(hi));
        return true;
    }
    static std::string Num(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    // A repeated setting replaces the earlier value, while each "color" or "alpha" line adds a
    // key.
    bool Setting(const std::vector<std::string>& w) {
        const std::string& key = w[0];
        MP_EmitterDesc& d = desc_;
        if (key == "texture") {
            long width = 0, height = 0;
            // Read into locals, so the description changes only when the name and both sizes are
            // accepted.
            if (w.size() != 4 || !ParseInt(w[2], 1, 1024, &width) || !ParseInt(w[3], 1, 1024, &height))
                return Fail("\"texture\" takes a file name and a frame size of 1 to 1024 pixels");
            if (!platform::IsDataPath(w[1]))
                return Fail("texture name \"" + w[1] + "\" must stay inside the texture folder");
            d.texture = w[1];
            d.frameWidth = static_cast<int>(width);
            d.frameHeight = static_cast<int>(height);
            return true;
        }
        if (key == "blend") {
            bool additive = true;
            if (w.size() != 2 || !ParseSwitch(w[1], "add", "alpha", &additive))
                return Fail("\"blend\" is \"add\" or \"alpha\"");
            d.additive = additive;
            return true;
        }
        if (key == "follow" || key == "turn") {
            bool on = false;
            if (w.size() != 2 || !ParseSwitch(w[1], "yes", "no", &on))
                return Fail("\"" + key + "\" is \"yes\" or \"no\"");
            (key == "follow" ? d.positionMode : d.directionMode) = on;
            return true;
        }
        if (key == "position")
            return Pair(w, -100000.0f, 100000.0f, &d.x, &d.y);
        if (key == "rate")
            return One(w, 0.0f, 1000000.0f, &d.rate);
        if (key == "duration") {
            if (!One(w, 0.0f, 3600.0f, &d.duration))
                return false;
            // The range in One includes 0, so a duration of 0 needs this extra test.
            return d.duration > 0.0f || Fail("\"duration\" must be above 0");
        }
        if (key == "life") {
            if (!Pair(w, 0.0f, 3600.0f, &d.lifeMin, &d.lifeMax))
                return false;
            // Equal ends are allowed: "life 1 1" gives every particle one second, while "life 2 1"
            // is refused.
            return (d.lifeMin > 0.0f && d.lifeMin <= d.lifeMax) ||
                   Fail("\"life\" needs 0 < shortest <= longest");
        }
        if (key == "speed")
            return Pair(w, -100000.0f, 100000.0f, &d.speedMin, &d.speedMax);
        if (key == "direction")
            return One(w, -3600.0f, 3600.0f, &d.direction);
        if (key == "spread")
            return One(w, 0.0f, 360.0f, &d.spread);
        if (key == "gravity")
            return Pair(w, -100000.0f, 100000.0f, &d.gravityX, &d.gravityY);
        if (key == "size")
            return Pair(w, 0.0f, 4096.0f, &d.sizeStart, &d.sizeEnd);
        if (key == "spin")
            return Pair(w, -36000.0f, 36000.0f, &d.spinMin, &d.spinMax);
        if (key == "radius")
            return One(w, 0.0f, 10000.0f, &d.radius);
        if (key == "max_particles") {
            long n = 0;
            if (w.size() != 2 || !ParseInt(w[1], 1, 200000, &n))
                return Fail("\"max_particles\" takes a count of 1 to 200000");
            d.maxParticles = static_cast<int>(n);
            return true;
        }
        if (key == "seed") {
            long n = 0;
            if (w.size() != 2 || !ParseInt(w[1], 0, 2147483647L, &n))
                return Fail("\"seed\" takes a number of 0 to 2147483647");
            d.seed = static_cast<uint32_t>(n);
            return true;
        }
        if (key == "color") {
            MP_ColorKey k;
            if (w.size() != 3 || !ParseFloat(w[1], 0.0f, 1.0f, &k.at) || !ParseRgb(w[2], &k.rgb))
                return Fail("\"color\" takes a life share of 0 to 1 and a colour RRGGBB");
            // Keys must come in order because they are not sorted: after 0 and 0.5 a key at 0.3 is
            // refused, while a second one at 0.5 is accepted. The empty test guards back().
            if (d.colors.size() >= kMaxKeys || (!d.colors.empty() && k.at < d.colors.back().at))
                return Fail("colour keys must rise along the life, at most 16 of them");
            d.colors.push_back(k);
            return true;
        }
        if (key == "alpha") {
            MP_AlphaKey k;
            if (w.size() != 3 || !ParseFloat(w[1], 0.0f, 1.0f, &k.at) ||
                !ParseFloat(w[2], 0.0f, 255.0f, &k.alpha))
                return Fail("\"alpha\" takes a life share of 0 to 1 and an alpha of 0 to 255");
            if (d.alphas.size() >= kMaxKeys || (!d.alphas.empty() && k.at < d.alphas.back().at))
                return Fail("alpha keys must rise along the life, at most 16 of them");
            d.alphas.push_back(k);
            return true;
        }
        // A misspelt keyword stops the read instead of silently leaving a default in place.
        return Fail("unknown setting \"" + key + "\"");
    }

    int line_ = 0;
    bool headerSeen_ = false;
    bool current_ = false;
    // The emitter being filled; it has meaning only while current_ is true, as End moves it away.
    MP_EmitterDesc desc_;
    // Closed emitters wait here until Finish, so an error further down leaves the caller's list
    // empty.
    std::vector<MP_EmitterDesc> out_;
    std::string error_;
};

} // namespace

bool MP_ReadEffectFile(const void* data, size_t size, std::vector<MP_EmitterDesc>& out, std::string& error) {
    out.clear();
    Reader reader;
    if (!data || size == 0) {
        error = "the file is empty";
        return false;
    }
    if (size > kMaxFileBytes) {
        error = "the file is larger than 1 MiB";
        return false;
    }
    const std::string text(static_cast<const char*>(data), size);
    // The number parsers take a zero byte for the end of the word, so one inside the text would
    // hide whatever follows it.
    if (text.find('\0') != std::string::npos) {
        error = "the file is not text";
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number in a message matches the line in a text
        // editor.
        ++number;
        // The rest of the line goes even when the # stands inside a word, so names cannot contain
        // one and colours are written without it.
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream in(line);
        std::vector<std::string> words;
        // Splitting at white space also drops the carriage return of Windows line ends; a name
        // with a space would become two words.
        for (std::string word; in >> word;)
            words.push_back(word);
        if (words.empty())
            continue;
        if (!reader.Line(number, words)) {
            error = reader.Error();
            return false;
        }
    }
    if (!reader.Finish(out)) {
        error = reader.Error();
        return false;
    }
    return true;
}
