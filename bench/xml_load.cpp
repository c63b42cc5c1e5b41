// Cost of reading documents through the binding layer over the cost of parsing the same bytes, for a
// large game-parameters document and a large location-like document, measured in interleaved rounds.
// Prints "xml_load: binding/parse=R", the median of the rounds' ratios.
#include "bench_support.h"
#include "schemas/game_params.h"
#include "schemas/shared_values.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A location-like layout: fields holding placed objects with positions, rectangles, states and sounds.
struct TBenchObject {
    std::string name;
    qelVector pos;
    float rotation = 0.0f;
    bool hide = false;
    int type = -1;
    std::string anim_idle;
    TRECT rect;
    std::vector<std::string> states;
    int layer = 0;
    bool loop = false;
};

// Middle level of the nesting: LocationText puts 40 objects and one sound into each of its 20
// fields, so the document holds 800 objects.
struct TBenchField {
    std::string name;
    int index = -1;
    TRECT rect;
    std::vector<TBenchObject> objects;
    TSoundArray sounds;
};

// The record behind the root element; reading it back has to go through location, field and
// object, with a vector at each step down.
struct TBenchLocation {
    std::string name;
    std::vector<TBenchField> fields;
};

} // namespace

// The tags and bindings sit outside the anonymous namespace because an explicit specialization
// must be declared in a namespace that encloses its primary template. They also have to come
// before the code below that would otherwise instantiate the primary versions.
template <> struct XmlItemTag<TBenchObject> { static constexpr const char* value = "object"; };
template <> struct XmlItemTag<TBenchField> { static constexpr const char* value = "field"; };

template <> const TiXmlBinding<TBenchObject>* BindingOf<TBenchObject>() {
    static MemberTiXmlBinding<TBenchObject> binding;
    // The binding is static and is filled on the first call only; without this test each further
    // call would bind the same members again. Callers get a pointer that stays valid until the
    // program exits.
    if (binding.IsEmpty()) {
        BindRequired(binding, "name", &TBenchObject::name);
        BindRequired(binding, "position", &TBenchObject::pos);
        BindOptional(binding, "rotation", &TBenchObject::rotation);
        BindOptional(binding, "hide", &TBenchObject::hide);
        BindRequired(binding, "type", &TBenchObject::type);
        BindOptional(binding, "anim_idle", &TBenchObject::anim_idle);
        BindOptional(binding, "rect", &TBenchObject::rect);
        BindOptional(binding, "states", &TBenchObject::states);
        BindOptional(binding, "layer", &TBenchObject::layer);
        BindOptional(binding, "loop", &TBenchObject::loop);
    }
    return &binding;
}

template <> const TiXmlBinding<TBenchField>* BindingOf<TBenchField>() {
    static MemberTiXmlBinding<TBenchField> binding;
    if (binding.IsEmpty()) {
        BindOptional(binding, "name", &TBenchField::name);
        BindRequired(binding, "index", &TBenchField::index);
        BindOptional(binding, "rect", &TBenchField::rect);
        BindOptional(binding, "objects", &TBenchField::objects);
        // The XML name differs from the member's name here, so neither can be derived from the
        // other.
        BindOptional(binding, "SoundsBack", &TBenchField::sounds);
    }
    return &binding;
}

template <> const TiXmlBinding<TBenchLocation>* BindingOf<TBenchLocation>() {
    static MemberTiXmlBinding<TBenchLocation> binding;
    if (binding.IsEmpty()) {
        BindOptional(binding, "name", &TBenchLocation::name);
        BindOptional(binding, "fields", &TBenchLocation::fields);
    }
    return &binding;
}

namespace {

// Produces the text from a filled record through the same binding layer that ParseAndBind later
// reads with, so the documents follow the bindings without a hand-written sample to keep in step.
template <class T> std::string DocumentText(const char* rootName, const T& record) {
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* root = new TiXmlElement(rootName);
    WriteXmlStruct(*root, record);
    // LinkEndChild hands the node to the document, which deletes it with itself; that is why
    // neither node allocated here is deleted.
    document.LinkEndChild(root);
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    document.Accept(&printer);
    return printer.Str();
}

// Built once, on the first call, and returned by reference afterwards, so a timed call pays only
// for the lookup. The two loops add 3 x 300 and 3 x 100 list entries, 1200 in all.
const std::string& GameParamsText() {
    static const std::string text = [] {
        TGameParams params;
        params.default_player_name = "Player";
        params.default_window_width = 1024;
        params.default_window_height = 768;
        params.black_alpha = 140.0f;
        params.default_settings = {70, 80, 90, 60, 50, true, true, false};
        params.edge_field_mask.use = true;
        params.edge_field_mask.left_spt = "edge_left";
        params.edge_field_mask.camera_coeff = 1.5f;
        for (int i = 0; i < 300; ++i) {
            params.Bubbles.push_back("bubble_" + std::to_string(i));
            params.inventory_elements_shift.push_back(qelVector(12.5f * i, 3.0f + i));
            params.pages_notebook_first.push_back(i);
        }
        for (int i = 0; i < 100; ++i) {
            params.ThunderStorm.push_back({"light_" + std::to_string(i), qelVector(1.0f * i, 2.0f * i)});
            params.Cursors_Anims.push_back("cursor_" + std::to_string(i));
            params.Cursors_Particles_delta.push_back(qelVector(0.5f * i, -0.5f * i));
        }
        params.movie_name = "intro_movie";
        params.pos_fx_hint_loading_end = qelVector(512.0f, 384.0f);
        return DocumentText("Game_Params", params);
    }();
    return text;
}

const std::string& LocationText() {
    static const std::string text = [] {
        TBenchLocation location;
        location.name = "bench_location";
        for (int f = 0; f < 20; ++f) {
            TBenchField field;
            field.name = "field_" + std::to_string(f);
            field.index = f;
            field.rect = {0, 0, 1024 + f, 768};
            for (int o = 0; o < 40; ++o) {
                TBenchObject object;
                object.name = "object_" + std::to_string(f) + "_" + std::to_string(o);
                object.pos = qelVector(10.5f * o, 7.25f * f);
                // The values vary with the indices so that objects differ. For f = 2, o = 4:
                // position (42, 14.5), rotation 0.4, hidden, type 4, an idle animation, rectangle
                // {4, 2, 68, 66} and layer 4.
                object.rotation = o % 3 == 0 ? 0.0f : 0.1f * o;
                object.hide = o % 4 == 0;
                object.type = o % 5;
                object.anim_idle = o % 2 == 0 ? "idle_anim" : "";
                object.rect = {o, f, o + 64, f + 64};
                object.states = {"state_a", "state_b"};
                object.layer = o % 7;
                field.objects.push_back(object);
            }
            // A value-initialized description goes in first and is then changed in place, so the
            // members not named here keep their initial values.
            field.sounds.sounds.push_back(TSoundDesc{});
            field.sounds.sounds.back().name = "ambient";
            field.sounds.sounds.back().loop = true;
            field.sounds.play_all = true;
            location.fields.push_back(field);
        }
        return DocumentText("Location", location);
    }();
    return text;
}

// The document is built and destroyed inside the call, so the measured time includes freeing the
// tree, as it does in ParseAndBind.
void Parse(const std::string& text) {
    TiXmlDocument document;
    document.Parse(text.c_str());
    benchmark::DoNotOptimize(document.RootElement());
}

// Repeats the whole parse before reading the record, so the ratio to Parse counts parsing in both
// terms: 1.0 would mean that binding costs nothing, 1.5 that it adds half the parse time. The text
// must have a root element, since it is dereferenced without a test.
template <class T> void ParseAndBind(const std::string& text) {
    TiXmlDocument document;
    document.Parse(text.c_str());
    T record;
    bool ok = ReadXmlStruct(*document.RootElement(), record);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(record);
}

void BM_ParseGameParams(benchmark::State& state) {
    for (auto _ : state) {
        Parse(GameParamsText());
    }
}
void BM_BindGameParams(benchmark::State& state) {
    for (auto _ : state) {
        ParseAndBind<TGameParams>(GameParamsText());
    }
}
void BM_ParseLocation(benchmark::State& state) {
    for (auto _ : state) {
        Parse(LocationText());
    }
}
void BM_BindLocation(benchmark::State& state) {
    for (auto _ : state) {
        ParseAndBind<TBenchLocation>(LocationText());
    }
}

BENCHMARK(BM_ParseGameParams);
BENCHMARK(BM_BindGameParams);
BENCHMARK(BM_ParseLocation);
BENCHMARK(BM_BindLocation);

// Rounds in which both documents are parsed and bound, one after the other in an order that turns from
// round to round: enough that repeated runs agree within 3 % on a shared machine.
int g_rounds = 1000;
// Stays 0 until BM_Rounds has finished, which is how main recognizes that the rounds did not run,
// for example because a filter left them out.
double g_ratio = 0.0;

template <class Work> double TimeUs(Work work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// One iteration is one round; the ratio of a round is the binding time of both documents over their
// parse time, and the median of the rounds' ratios is the result.
void BM_Rounds(benchmark::State& state) {
    std::vector<double> ratios;
    int round = 0;
    for (auto _ : state) {
        double parse = 0.0, bind = 0.0;
        for (int k = 0; k < 4; ++k) {
            // Each round runs all four pieces of work once, starting one further on each time.
            // Round 1 goes 1, 2, 3, 0: bind parameters, parse location, bind location, parse
            // parameters. After four rounds each piece has held every position once.
            switch ((round + k) % 4) {
            case 0:
                parse += TimeUs([] { Parse(GameParamsText()); });
                break;
            case 1:
                bind += TimeUs([] { ParseAndBind<TGameParams>(GameParamsText()); });
                break;
            case 2:
                parse += TimeUs([] { Parse(LocationText()); });
                break;
            default:
                bind += TimeUs([] { ParseAndBind<TBenchLocation>(LocationText()); });
                break;
            }
        }
        // The library expects seconds while TimeUs gives microseconds: 2500 becomes 0.0025.
        state.SetIterationTime((parse + bind) / 1e6);
        // Times are summed before dividing, so the slower document weighs more. Parses of 400 and
        // 600 with binds of 700 and 1100 give 1800 / 1000 = 1.8.
        ratios.push_back(bind / parse);
        ++round;
    }
    g_ratio = Median(ratios);
    state.counters["binding/parse"] = g_ratio;
}

// Counts the elements below the node, not the node itself, and skips text and declarations.
// Passing the document therefore includes the root: a root with two children, one of which has a
// child, gives 4.
int CountElements(const TiXmlNode* node) {
    int count = 0;
    for (const TiXmlElement* e = node->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        count += 1 + CountElements(e);
    }
    return count;
}

} // namespace

int main(int argc, char** argv) {
    // Read before the rounds are registered, because the iteration count is fixed there. Text that
    // is not a number makes atoi return 0, which is raised to 1, as are negative values.
    if (const char* rounds = std::getenv("QEL_BENCH_ROUNDS"))
        g_rounds = std::max(1, std::atoi(rounds));
    benchmark::Initialize(&argc, argv);
    // These are the first calls of both functions, so the texts are built here and not inside a
    // timed run.
    for (const std::string* text : {&GameParamsText(), &LocationText()}) {
        TiXmlDocument document;
        document.Parse(text->c_str());
        std::printf("document: %zu bytes, %d elements\n", text->size(), CountElements(&document));
    }
    // Registered by hand, since g_rounds is known only now; UseManualTime makes the library take
    // the times set by BM_Rounds.
    benchmark::RegisterBenchmark("rounds", &BM_Rounds)->Iterations(g_rounds)->UseManualTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_ratio <= 0.0) {
        std::printf("xml_load: binding/parse=n/a\n");
        return 1;
    }
    std::printf("xml_load: binding/parse=%.2f\n", g_ratio);
    return 0;
}
