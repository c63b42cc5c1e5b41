// The layout-file loader: layer and child-interface files, states with inheritance, controls, and the
// properties every widget understands.
#include "engine/qel_resource_manager.h"
#include "gui/base_gui.h"
#include "gui/gui_env.h"
#include "gui/gui_factory.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "media/movie_manager.h"
#include "media/particle_manager.h"
#include "platform/data_paths.h"
#include "support/data_xml.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Child files may name further child files. A file already on the chain being loaded is refused (a file
// that names itself or an ancestor), the chain is no deeper than kMaxChildDepth, and one load makes at most
// kMaxChildLoads child interfaces: files that name the same child several times over many levels would
// otherwise multiply without any cycle.
constexpr int kMaxChildDepth = 32;
constexpr int kMaxChildLoads = 512;

// The files of the load in progress, outermost first (as keys: '/' separators, ASCII letters lowered,
// as the data-path resolver matches them), and the child interfaces it has made so far.
struct TLayoutLoadChain {
    std::vector<std::string> files;
    int childLoads = 0;
};
// Shared by every load: LoadLayerFile and LoadChildInterface put their file on it through
// CChainLink, and MayLoadChild reads it before a child is parsed. Nothing locks it, so layouts
// have to be loaded from one thread at a time.
TLayoutLoadChain g_loadChain;

// Makes spellings of one file compare equal: "GUI/Menu.xml" and "gui/menu.xml" give the same key.
// A null path gives the key of an empty one. The explicit A to Z range leaves other bytes alone,
// whatever the locale.
std::string ChainKey(const char* path) {
    std::string key = platform::NormalizeSeparators(path ? path : "");
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// Puts a file on the chain for the life of the scope; the outermost file starts a new count of children.
class CChainLink {
public:
    // Links must end in the reverse order of their making, because the destructor takes off the
    // last entry without looking at it. Scoped locals give that order, and copying is deleted
    // since a copy would take off a second entry.
    explicit CChainLink(const char* path) {
        if (g_loadChain.files.empty())
            g_loadChain.childLoads = 0;
        g_loadChain.files.push_back(ChainKey(path));
    }
    ~CChainLink() { g_loadChain.files.pop_back(); }
    CChainLink(const CChainLink&) = delete;
    CChainLink& operator=(const CChainLink&) = delete;
};

// Whether one more child file may be loaded from the current chain; logs the reason when not.
bool MayLoadChild(const char* path) {
    // A child can also be loaded with no chain in progress. The link that resets the count is made
    // after this check, so without the reset here a count of 512 left by an earlier load would
    // refuse the new one.
    if (g_loadChain.files.empty())
        g_loadChain.childLoads = 0;
    const std::string key = ChainKey(path);
    // The search covers the files still being loaded, not those already finished, so two sibling
    // widgets may use the same child file. With "a" loading "b", a request for "a" or "b" is
    // refused.
    if (std::find(g_loadChain.files.begin(), g_loadChain.files.end(), key) != g_loadChain.files.end()) {
        gui::WriteLog(std::string("Layout \"") + path +
                      "\" names itself through its own children; not loaded again");
        return false;
    }
    // The outermost file is on the chain but is not counted as a level: with 32 files on it one
    // more is accepted, with 33 the next is refused. So the deepest chain is one outer file and 32
    // levels of children.
    if (g_loadChain.files.size() > kMaxChildDepth) {
        gui::WriteLog(std::string("Layout \"") + path + "\": child files nested deeper than " +
                      std::to_string(kMaxChildDepth) + "; not loaded");
        return false;
    }
    // The count holds the children already begun, so at 511 the 512th is still accepted and at 512
    // the next is refused.
    if (g_loadChain.childLoads >= kMaxChildLoads) {
        gui::WriteLog(std::string("Layout \"") + path + "\": more than " + std::to_string(kMaxChildLoads) +
                      " child interfaces in one load; not loaded");
        return false;
    }
    return true;
}

// Reads a whole file through the file-system plug-in and parses it; false when it is missing or broken.
bool ReadLayoutFile(const char* path, TiXmlDocument& doc) {
    return path && *path && LoadXmlData(path, doc);
}

// Gives "" for a missing element or one without text, so callers can pass the result straight to
// atoi, atof or a string. The text belongs to the XML document and is good only while that lives.
const char* TextOf(const TiXmlElement* element) {
    const char* text = element ? element->GetText() : nullptr;
    return text ? text : "";
}

// The required parts of a layout root: "Resources", "pos" and either "states" or "ctrls".
struct LayoutParts {
    TiXmlElement* resources = nullptr;
    TiXmlElement* pos = nullptr;
    // When a root has both "states" and "ctrls", the loaders read the states and ignore the
    // controls.
    TiXmlElement* states = nullptr;
    TiXmlElement* ctrls = nullptr;
};

// Fills the parts with pointers into the parsed document, which must outlive them. A false result
// may leave some of them set, so the parts are to be used only after true.
bool FindParts(TiXmlElement* root, LayoutParts& parts) {
    if (!root || std::strcmp(root->Value(), "gui") != 0)
        return false;
    parts.resources = root->FirstChildElement("Resources");
    parts.pos = root->FirstChildElement("pos");
    parts.states = root->FirstChildElement("states");
    parts.ctrls = root->FirstChildElement("ctrls");
    return parts.resources && parts.pos && (parts.states || parts.ctrls);
}

// Builds an interface's name, position and resource list from the root's parts.
CInterface* MakeInterface(int type, TiXmlElement* root, const LayoutParts& parts) {
    // The caller owns the result until it is filed in a layer slot or a children table. Its
    // currentState is still -1, which LoadStates relies on when it shows state 0.
    auto* iface = new CInterface;
    iface->type = type;
    const char* name = root->Attribute("name");
    iface->name = name ? name : "";
    // The query leaves the variable as it is when the attribute is missing or not a number, so
    // such a coordinate stays 0.
    float x = 0.0f, y = 0.0f;
    parts.pos->QueryFloatAttribute("x", &x);
    parts.pos->QueryFloatAttribute("y", &y);
    iface->position = {x, y};
    // The interface owns this list: sharesResources stays false, so ClearControls deletes it along
    // with the interface.
    iface->resources = new qelResourceManager(TextOf(parts.resources));
    return iface;
}

// Reads the point from the attributes x and y. Particle positions are stored differently, as child
// elements, and are read separately in ReadCommonProperty.
qelVector ReadPoint(TiXmlElement* element) {
    float x = 0.0f, y = 0.0f;
    element->QueryFloatAttribute("x", &x);
    element->QueryFloatAttribute("y", &y);
    return {x, y};
}

// Only a non-zero number counts as true: "1" gives true, while "0", an empty text and the word
// "true" give false.
bool Flag(const char* text) {
    return std::atoi(text) != 0;
}

} // namespace

// Builds the new interface completely before it touches the layer's slot, so a file that is
// missing or lacks its parts leaves the present layer in place.
bool CGuiManager::LoadLayerFile(int n, const char* path) {
    if (n < 0 || n >= kGuiLayerCount || !path)
        return false;
    TiXmlDocument doc;
    if (!ReadLayoutFile(path, doc)) {
        gui::WriteLog(std::string("Can't load layout: ") + path);
        return false;
    }
    TiXmlElement* root = doc.RootElement();
    LayoutParts parts;
    if (!FindParts(root, parts)) {
        gui::WriteLog(std::string("Layout without its parts (gui, Resources, pos, states or ctrls): ") +
                      path);
        return false;
    }
    CChainLink link(path);
    // Child interfaces made by this load get ids from here up, which is how they are told from
    // older ones below. This relies on ids only growing.
    const int firstChildId = interfaceCounter;
    CInterface* iface = MakeInterface(n, root, parts);
    if (parts.states) {
        if (!LoadStates(parts.states, iface, iface->resources)) {
            delete iface;
            return false;
        }
    } else {
        LoadControlsInto(parts.ctrls, iface);
    }
    // The child interfaces loaded for this file were filed in the current layer's table; the new layer
    // takes them over.
    if (CInterface* current = CurrentInterface()) {
        // With firstChildId 40, entries 12 and 39 stay and 40 and 41 move. The move must come
        // before the old interface is deleted: if the current layer is the one being replaced, its
        // destructor would delete the new children still filed in its table.
        for (auto it = current->children.begin(); it != current->children.end();) {
            if (it->first >= firstChildId) {
                iface->children[it->first] = it->second;
                it = current->children.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The slot gets the new interface before the old one is destroyed, so a reader of layers[n]
    // during that destruction does not meet a dying interface. InitControls comes last, when the
    // layer has its children and its slot.
    CInterface* old = layers[n];
    layers[n] = iface;
    delete old;
    iface->InitControls();
    return true;
}

// Loads a child interface, files it in the current layer's children table and attaches it to the
// widget. False means that the widget got no child. The parent is kept for GetScreenPos, which
// adds the offsets up: a child at (10, 5) in a parent at (100, 50) is at (110, 55).
bool CGuiManager::LoadChildInterface(CBaseGui* w, const char* path, CInterface* parent) {
    if (!w || !path || !MayLoadChild(path))
        return false;
    // The child's name comes from the layout: it is read only as a data path.
    TiXmlDocument doc;
    if (!*path || !LoadNamedXmlData(path, "the ext_path of widget \"" + w->name + "\"", doc))
        return false;
    TiXmlElement* root = doc.RootElement();
    LayoutParts parts;
    if (!FindParts(root, parts))
        return false;
    // The current layer's table is what owns child interfaces and deletes them in ClearControls,
    // so without a layer none is made.
    CInterface* layer = CurrentInterface();
    if (!layer)
        return false;
    ++g_loadChain.childLoads;
    CInterface* iface = MakeInterface(GUI_INTERFACE_CHILD, root, parts);
    iface->parent = parent;
    bool ok = true;
    {
        // The link covers just the reading of the contents, where grandchildren are loaded. It
        // ends with this block, so the next sibling may name the same file again.
        CChainLink link(path);
        if (parts.states)
            ok = LoadStates(parts.states, iface, iface->resources);
        else
            LoadControlsInto(parts.ctrls, iface);
    }
    if (!ok) {
        delete iface;
        return false;
    }
    // Nested children are loaded above and have taken their ids already, so an inner child's id
    // comes before its parent's. They all lie side by side in the layer's one table, not in a
    // tree.
    const int id = NextInterfaceId();
    layer->children[id] = iface;
    w->AttachChildInterface(id, iface);
    return true;
}

// Collects the widgets in a local list and assigns it once, so the interface's control list stays
// unchanged during the load and the owners' epoch is raised for it by a single assignment.
void CGuiManager::LoadControlsInto(TiXmlElement* ctrls, CInterface* iface) {
    std::vector<CBaseGui*> list;
    LoadControls(ctrls, iface, &list, iface->resources, nullptr);
    iface->controls = std::move(list);
}

// Fills the interface's states in file order. A state can inherit only from one that stands before
// it in the file, because the source is looked up among those already stored.
bool CGuiManager::LoadStates(TiXmlElement* statesElement, CInterface* iface, qelResourceManager* res) {
    if (!statesElement || !iface)
        return false;
    for (TiXmlElement* state = statesElement->FirstChildElement("state"); state;
         state = state->NextSiblingElement("state")) {
        // The value -1 stands for "no id", so a state without an id, or with the id -1, is
        // skipped.
        int id = -1;
        bool inherits = false;
        std::vector<CBaseGui*>* inherited = nullptr;
        for (TiXmlAttribute* attr = state->FirstAttribute(); attr; attr = attr->Next()) {
            const std::string attrName = attr->Name();
            if (attrName != "id" && attrName != "inherit_from_id")
                continue;
            int value = 0;
            // Reading stops at the first of the two attributes that is not a number. A bad id
            // leaves -1 and the state is skipped; a bad inherit_from_id after a good id leaves a
            // state that inherits nothing.
            if (attr->QueryIntValue(&value) != TIXML_SUCCESS)
                break;
            if (attrName == "id") {
                id = value;
            } else {
                inherits = true;
                auto it = iface->states.find(value);
                if (it != iface->states.end())
                    inherited = &it->second;
            }
        }
        // The first state of an id wins over later duplicates. A state that names an unknown
        // source is dropped, not loaded without its inherited controls.
        if (id == -1 || iface->states.count(id) || (inherits && !inherited))
            continue;
        TiXmlElement* ctrls = state->FirstChildElement("ctrls");
        if (!ctrls)
            continue;
        std::vector<CBaseGui*> list;
        LoadControls(ctrls, iface, &list, res, inherited);
        iface->states[id] = std::move(list);
    }
    // With currentState at -1, SetState copies the list of state 0 into the controls. If the file
    // has no state 0, the controls stay empty and currentState stays -1.
    iface->SetState(0);
    return true;
}

// Starts from the inherited entries, puts a control of a known name in its source's place and
// appends the others. Inherited a, b, c with the controls b and d give a, new b, c, d, so the
// drawing order is kept.
bool CGuiManager::LoadControls(TiXmlElement* ctrls, CInterface* iface, std::vector<CBaseGui*>* list,
                               qelResourceManager* res, std::vector<CBaseGui*>* inherited) {
    if (!ctrls || !list)
        return false;
    // Copies pointers, not widgets: both states then hold the same objects. InitControls and
    // ClearControls keep sets of the widgets they have handled for this reason.
    if (inherited)
        *list = *inherited;
    for (TiXmlElement* ctrl = ctrls->FirstChildElement("ctrl"); ctrl;
         ctrl = ctrl->NextSiblingElement("ctrl")) {
        CBaseGui* replaced = nullptr;
        CBaseGui* w = CreateWidgetFromXml(ctrl, iface, res, inherited, &replaced);
        if (!w)
            continue;
        if (!replaced) {
            list->push_back(w);
            continue;
        }
        // Searches by name and not by pointer, because an earlier control of this state may have
        // put its own copy in the slot already.
        auto slot = std::find_if(list->begin(), list->end(), [replaced](CBaseGui* entry) {
            return entry && entry->name == replaced->name;
        });
        if (slot == list->end()) {
            list->push_back(w);
            continue;
        }
        // A copy made earlier in this state under the same name belongs to nobody else any more.
        if (*slot != replaced && std::find(inherited->begin(), inherited->end(), *slot) == inherited->end())
            delete *slot;
        *slot = w;
    }
    return true;
}

// Makes a widget by cloning the inherited one of the same name, or else by class name or type
// word, then applies the properties in the file. Null means that the control is skipped; a
// non-null replaced tells LoadControls whose place the widget takes.
CBaseGui* CGuiManager::CreateWidgetFromXml(TiXmlElement* ctrl, CInterface* iface, qelResourceManager* res,
                                           std::vector<CBaseGui*>* inherited, CBaseGui** replaced) {
    if (!ctrl)
        return nullptr;
    CBaseGui* w = nullptr;
    if (inherited) {
        TiXmlElement* nameElement = ctrl->FirstChildElement("name");
        if (nameElement) {
            const std::string name = TextOf(nameElement);
            auto source = std::find_if(inherited->begin(), inherited->end(),
                                       [&name](CBaseGui* entry) { return entry && entry->name == name; });
            if (source != inherited->end()) {
                if (replaced)
                    *replaced = *source;
                (*source)->Clone(name.c_str(), &w);
                if (w)
                    w->name = name;
            }
        }
    }
    if (!w) {
        // Without a clone there is nothing to take the place of, so LoadControls appends the
        // widget made below.
        if (replaced)
            *replaced = nullptr;
        // The class name goes before the type word. If no widget can be made from the class name,
        // the type is not tried and the control is skipped.
        if (TiXmlElement* className = ctrl->FirstChildElement("class_name"))
            w = CreateWidgetByClassName(className->GetText());
        else if (TiXmlElement* type = ctrl->FirstChildElement("type"))
            w = CreateWidgetByType(type->GetText());
    }
    if (!w)
        return nullptr;
    RegisterWidget(w);
    w->resources = res;
    // Properties apply in file order, and those the file leaves out are not touched. An ext_path
    // placed before the name is therefore loaded while the widget's name from the file is not yet
    // set. Elements unknown here and without text are dropped.
    for (TiXmlElement* property = ctrl->FirstChildElement(); property;
         property = property->NextSiblingElement()) {
        if (!ReadCommonProperty(property, w, iface) && property->Value() && property->GetText())
            w->SetProperty(property->Value(), property->GetText());
    }
    return w;
}

// Returns true when the name is one of the common ones, even if its value could not be used, so
// the widget's own SetProperty sees only the other names.
bool CGuiManager::ReadCommonProperty(TiXmlElement* property, CBaseGui* w, CInterface* iface) {
    if (!property || !w)
        return false;
    const std::string name = property->Value();
    const char* text = TextOf(property);
    if (name == "name") {
        w->name = text;
    } else if (name == "id") {
        w->id = std::atoi(text);
    } else if (name == "ext_path") {
        // Passes the raw text, so an element without any arrives as null and is refused. The
        // result is not used: a widget whose child fails to load is kept without it.
        LoadChildInterface(w, property->GetText(), iface);
    } else if (name == "type") {
        // Also applies to widgets made by class name or cloned. An unknown word sets -1. The index
        // decides who draws the widget: CInterface::Render leaves out index 2, which RenderDialogs
        // draws.
        w->typeIndex = GetGuiTypeIndex(property->GetText());
    } else if (name == "pos") {
        const qelVector p = ReadPoint(property);
        w->MoveTo(p.x, p.y);
    } else if (name == "delta_second") {
        w->secondOffset = ReadPoint(property);
    } else if (name == "lock_delta") {
        w->lockOffset = ReadPoint(property);
    } else if (name == "coeff_int_second") {
        w->slideSpeed = static_cast<float>(std::atof(text));
    } else if (name == "width") {
        w->rect.width = w->rect2.width = std::atoi(text);
    } else if (name == "height") {
        w->rect.height = w->rect2.height = std::atoi(text);
    } else if (name == "enable") {
        w->enabled = Flag(text);
    } else if (name == "visible") {
        w->visible = Flag(text);
    } else if (name == "manual_render") {
        w->manualRender = Flag(text);
    } else if (name == "unique_name") {
        w->uniqueName = text;
    } else if (name == "manual_update") {
        w->manualUpdate = Flag(text);
    } else if (name == "tutorial_ignore") {
        w->tutorialIgnore = Flag(text);
    } else if (name == "timer_update_id") {
        w->timerId = std::atoi(text);
    } else if (name == "sprites") {
        // Animations the widget already has are removed, so that the file's list replaces them.
        // Every "spt" makes a call of its own with one name: three elements add three animations,
        // not one of three frames.
        if (!w->tracks.empty())
            w->ClearAnimations();
        for (TiXmlElement* spt = property->FirstChildElement("spt"); spt;
             spt = spt->NextSiblingElement("spt"))
            w->AddAnimationFromNames({TextOf(spt)}, true, 0.5f);
        w->SetAnimation(0);
    } else if (name == "sprite_maska" || name == "mask_sprite") {
        w->SetMaskSprite(text);
    } else if (name == "sounds") {
        // Loops are stopped while their descriptions still exist, since clearing the list drops
        // the objects through which they are stopped.
        for (TSoundDesc& sound : w->soundSet.sounds)
            sound.StopLoop(false);
        w->soundSet.sounds.clear();
        for (TiXmlElement* entry = property->FirstChildElement("sound"); entry;
             entry = entry->NextSiblingElement("sound")) {
            TSoundDesc sound;
            if (TiXmlElement* e = entry->FirstChildElement("name"))
                sound.name = TextOf(e);
            if (TiXmlElement* e = entry->FirstChildElement("loop"))
                sound.loop = Flag(TextOf(e));
            if (TiXmlElement* e = entry->FirstChildElement("period_min"))
                sound.period_min = static_cast<float>(std::atof(TextOf(e)));
            if (TiXmlElement* e = entry->FirstChildElement("period_max"))
                sound.period_max = static_cast<float>(std::atof(TextOf(e)));
            w->soundSet.sounds.push_back(sound);
        }
    } else if (name == "particles") {
        // The present list goes to the manager for destruction before new entries are added, and
        // is started with one call after the last entry is in.
        g_particleManager.DestroySceneParticles(w->particles);
        for (TiXmlElement* entry = property->FirstChildElement("instance"); entry;
             entry = entry->NextSiblingElement("instance")) {
            TMagicParticleDescStruct particle;
            if (TiXmlElement* e = entry->FirstChildElement("name"))
                particle.name = TextOf(e);
            if (TiXmlElement* e = entry->FirstChildElement("position")) {
                if (TiXmlElement* px = e->FirstChildElement("x"))
                    particle.position.x = static_cast<float>(std::atof(TextOf(px)));
                if (TiXmlElement* py = e->FirstChildElement("y"))
                    particle.position.y = static_cast<float>(std::atof(TextOf(py)));
            }
            if (TiXmlElement* e = entry->FirstChildElement("loop"))
                particle.loop = Flag(TextOf(e));
            if (TiXmlElement* e = entry->FirstChildElement("period_time_min_limit"))
                particle.period_time_min_limit = static_cast<float>(std::atof(TextOf(e)));
            if (TiXmlElement* e = entry->FirstChildElement("period_time_max_limit"))
                particle.period_time_max_limit = static_cast<float>(std::atof(TextOf(e)));
            w->particles.push_back(particle);
        }
        g_particleManager.StartSceneParticles(w->particles);
    } else if (name == "game_type") {
        w->gameType = std::atoi(text);
    } else if (name == "cursor") {
        w->cursor = text;
    } else if (name == "movies") {
        w->movies.clear();
        for (TiXmlElement* entry = property->FirstChildElement("instance"); entry;
             entry = entry->NextSiblingElement("instance")) {
            // A movie that does not open is logged and left out, so later ones move up: if the
            // second of three fails, the third is at index 1.
            const char* movieName = TextOf(entry->FirstChildElement("movie"));
            if (CVarlinMovie* movie = g_VarlinMovieManager.OpenMovie(movieName))
                w->movies.push_back(movie);
            else
                gui::WriteLog(std::string("Can't load movie: ") + movieName);
        }
    } else {
        // Sends the element on to the widget's own SetProperty in CreateWidgetFromXml.
        return false;
    }
    return true;
}
