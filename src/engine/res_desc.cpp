// Resource descriptions of engine handles, the script reader and the block readers of every type.
#include "engine/res_desc.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_script_parser.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <ostream>
#include <utility>

// Turns resource scripts into descriptions kept by a resource manager, and opens or frees the
// engine handles behind them. RScript::Parse loads a script, walks its tokens and passes each
// block to ScriptReadBlock, which picks the description class and the reader for its parameters;
// an include calls Parse again with the current parser as parent. Long names are packed into
// counted blocks by a ResNamePool that included scripts share. The functions that open a resource
// do so on first use and treat a zero handle as not made, so a failed open is tried again on the
// next call, and Free returns to that state.
void ResName::Set(std::string_view text) {
    if (text.size() <= kLocal) {
        SetLocal(text);
        return;
    }
    // A script is read whole with a 32-bit size, so no name of one is longer.
    const auto size = static_cast<uint32_t>(text.size());
    // The old bytes are overwritten without being released, so Set may only run on a name that
    // owns nothing yet, as in the constructors.
    char* data = new char[size + 1];
    std::memcpy(data, text.data(), size);
    data[size] = 0;
    // With 8-byte pointers the address fills bytes 0 to 7 and the size bytes 8 to 11. Byte 15
    // stays free for the tag by which Release chooses delete[].
    std::memcpy(bytes, &data, sizeof data);
    std::memcpy(bytes + sizeof data, &size, sizeof size);
    bytes[kLocal] = kOnHeap;
}

namespace {

// The count of names at the start of a shared block; a name may go on another thread than the one that made
// it.
std::atomic<uint32_t>* BlockCount(char* block) noexcept {
    // The counter is built by placement new in the block's raw memory; launder gives a usable
    // pointer to that object.
    return std::launder(reinterpret_cast<std::atomic<uint32_t>*>(block));
}

void DropBlock(char* block) noexcept {
    std::atomic<uint32_t>* count = BlockCount(block);
    // fetch_sub returns the count before the decrease, so 1 means this was the last holder. The
    // release half publishes this thread's use of the block, and the acquire half lets the last
    // holder see everyone's use before freeing it.
    if (count->fetch_sub(1, std::memory_order_acq_rel) == 1) {
        count->~atomic();
        ::operator delete(block);
    }
}

} // namespace

void ResName::Hold() const noexcept {
    // Relaxed order is enough: whoever adds a count does so while an existing name or the pool
    // still holds the block, so it cannot be freed meanwhile.
    BlockCount(Block())->fetch_add(1, std::memory_order_relaxed);
}

void ResName::Drop() const noexcept {
    DropBlock(Block());
}

ResNamePool::~ResNamePool() {
    // Gives back only the pool's own count; a block with names still in it lives on until the last
    // of them is released.
    for (char* block : blocks)
        DropBlock(block);
}

ResName ResNamePool::Make(std::string_view text) {
    // Short texts need no block, and a text too long for even an empty block gets a heap copy of
    // its own. With 1024-byte blocks and an 8-byte header, the longest pooled text has 1015
    // characters, plus its zero.
    if (text.size() <= ResName::kLocal || text.size() + 1 > kBlockSize - kHeader)
        return ResName(text);
    // The key's characters are the pooled ones, so the new name points at them and not at the
    // caller's text.
    if (auto it = made.find(text); it != made.end())
        return ResName(it->first.data(), static_cast<uint32_t>(text.size()), it->second);
    // used starts at kBlockSize, so the first long text always opens a block. Later a text that
    // does not fit leaves the tail of the current block unused. A 20-character text placed first
    // in a block moves used from 8 to 29.
    if (used + text.size() + 1 > kBlockSize) {
        // Room in the vector is made first, so that push_back cannot throw and leak the block just
        // allocated.
        blocks.reserve(blocks.size() + 1);
        char* block = static_cast<char*>(::operator new(kBlockSize));
        static_assert(kHeader >= sizeof(std::atomic<uint32_t>) && kBlockSize <= ResName::kMaxOffset);
        new (block) std::atomic<uint32_t>(1);
        blocks.push_back(block);
        used = kHeader;
    }
    char* data = blocks.back() + used;
    std::memcpy(data, text.data(), text.size());
    data[text.size()] = 0;
    const auto offset = static_cast<uint32_t>(used);
    used += text.size() + 1;
    // The key must view the pooled copy, because the caller's text may be a parser token that the
    // next read replaces.
    made.emplace(std::string_view(data, text.size()), offset);
    return ResName(data, static_cast<uint32_t>(text.size()), offset);
}

std::ostream& operator<<(std::ostream& out, const ResName& name) {
    return out << std::string_view(name);
}

uintptr_t ResDesc::Get(qelResourceManager*) {
    return 0;
}

uintptr_t RResource::Get(qelResourceManager*) {
    if (!handle)
        handle = reinterpret_cast<uintptr_t>(EngineRef()->Resource_ReadFile(filename.c_str(), nullptr));
    return handle;
}

void RResource::Free() {
    if (handle)
        EngineRef()->Resource_FreeFile(reinterpret_cast<void*>(handle));
    handle = 0;
}

// The returned address is not null even when loading failed, so callers must check the texture
// behind it. It points into this description: it is valid only while the description lives, and
// reads null after Free.
HTEXTURE* RTexture::GetHandleAddress(qelResourceManager*) {
    if (!tex)
        tex = EngineRef()->Texture_Open(filename.c_str(), 0, mipmap);
    return &tex;
}

void RTexture::Free() {
    if (tex)
        EngineRef()->Texture_Release(tex);
    tex = nullptr;
    handle = 0;
}

uintptr_t REffect::Get(qelResourceManager*) {
    if (!handle)
        handle = EngineRef()->Effect_Open(filename.c_str(), 0);
    return handle;
}

void REffect::Free() {
    if (handle)
        EngineRef()->Effect_Close(static_cast<HEFFECT>(handle));
    handle = 0;
}

uintptr_t RMusic::Get(qelResourceManager*) {
    if (!handle) {
        EngineRef qel;
        // The amplification is applied only on opening, so a later change of amplify takes effect
        // after Free and another Get.
        HMUSIC music = qel->Music_Open(filename.c_str(), 0);
        if (music)
            qel->Music_SetAmplify(music, amplify);
        handle = music;
    }
    return handle;
}

void RMusic::Free() {
    if (handle)
        EngineRef()->Music_Close(static_cast<HMUSIC>(handle));
    handle = 0;
}

uintptr_t RStream::Get(qelResourceManager*) {
    if (!handle)
        handle = EngineRef()->Stream_Open(filename.c_str(), 0);
    return handle;
}

void RStream::Free() {
    if (handle)
        EngineRef()->Stream_Close(static_cast<HSTREAM>(handle));
    handle = 0;
}

uintptr_t RTarget::Get(qelResourceManager*) {
    if (!handle)
        handle = reinterpret_cast<uintptr_t>(EngineRef()->Target_Create(width, height, zbuffer, false));
    return handle;
}

void RTarget::Free() {
    if (handle)
        EngineRef()->Target_Release(reinterpret_cast<HTARGET>(handle));
    handle = 0;
}

namespace {

// Skips to the token after the next parameter's separator ("=" or ",", taken whatever it is) and reads it.
void NextValue(qelScriptParser* sp) {
    sp->GetToken();
    sp->GetToken();
}
int ReadInt(qelScriptParser* sp) {
    NextValue(sp);
    return sp->TokenAsInt();
}
float ReadFloat(qelScriptParser* sp) {
    NextValue(sp);
    return sp->TokenAsFloat();
}
bool ReadBool(qelScriptParser* sp) {
    NextValue(sp);
    return sp->TokenAsBool();
}
uint32_t ReadHex(qelScriptParser* sp) {
    NextValue(sp);
    return sp->TokenAsHex();
}
void ReadText(qelScriptParser* sp, ResName* to) {
    NextValue(sp);
    // A parser without a pool still works; the name then holds its own copy of a long text.
    if (sp->names)
        *to = sp->names->Make(sp->text);
    else
        *to = std::string_view(sp->text);
}

// A copy of base (when it is of the same class) or the class defaults.
template <typename T> std::unique_ptr<T> MakeDesc(const ResDesc* base) {
    // dynamic_cast also gives null for a null base, so a missing base and one of another class
    // both end in the defaults.
    if (const T* b = dynamic_cast<const T*>(base))
        return std::make_unique<T>(*b);
    return std::make_unique<T>();
}

template <typename T> void ScriptParseFileResource(qelScriptParser* sp, T* rc) {
    // The loop runs as long as ScriptSkipToParam reports another parameter, whose kind is then in
    // sp->kind. A parameter left out keeps the value from the base or the default, and one given
    // twice keeps the last value. The other block readers below work the same way.
    while (ScriptSkipToParam(sp, false)) {
        switch (sp->kind) {
        case TTPAR_FILENAME:
            ReadText(sp, &rc->filename);
            break;
        case TTPAR_RESGROUP:
            rc->resgroup = ReadInt(sp);
            break;
        default:
            // Passes over a parameter this block does not take; the result is not needed because
            // the loop condition asks again.
            ScriptSkipToParam(sp, true);
            break;
        }
    }
}

void ScriptParseTexture(qelScriptParser* sp, RTexture* rc) {
    while (ScriptSkipToParam(sp, false)) {
        switch (sp->kind) {
        case TTPAR_FILENAME:
            ReadText(sp, &rc->filename);
            break;
        case TTPAR_RESGROUP:
            rc->resgroup = ReadInt(sp);
            break;
        case TTPAR_MIPMAP:
            rc->mipmap = ReadBool(sp);
            break;
        default:
            ScriptSkipToParam(sp, true);
            break;
        }
    }
}

void ScriptParseMusic(qelScriptParser* sp, RMusic* rc) {
    while (ScriptSkipToParam(sp, false)) {
        switch (sp->kind) {
        case TTPAR_FILENAME:
            ReadText(sp, &rc->filename);
            break;
        case TTPAR_RESGROUP:
            rc->resgroup = ReadInt(sp);
            break;
        case TTPAR_AMPLIFY:
            rc->amplify = ReadInt(sp);
            break;
        default:
            ScriptSkipToParam(sp, true);
            break;
        }
    }
}

void ScriptParseTarget(qelScriptParser* sp, RTarget* rc) {
    while (ScriptSkipToParam(sp, false)) {
        switch (sp->kind) {
        case TTPAR_RESGROUP:
            rc->resgroup = ReadInt(sp);
            break;
        case TTPAR_SIZE:
            // Each read consumes one separator and one value: for "= 256, 128" the first takes "="
            // and 256, the second "," and 128. The order of these lines is therefore the order in
            // the script.
            rc->width = ReadInt(sp);
            rc->height = ReadInt(sp);
            break;
        case TTPAR_ZBUFFER:
            rc->zbuffer = ReadBool(sp);
            break;
        default:
            ScriptSkipToParam(sp, true);
            break;
        }
    }
}

// Sprites and animations share one reader; anim is null for a sprite, whose block takes no animation keys.
void ScriptParseSpriteParams(qelScriptParser* sp, RSprite* rc, RAnimation* anim) {
    while (ScriptSkipToParam(sp, false)) {
        switch (sp->kind) {
        case TTPAR_RESGROUP:
            rc->resgroup = ReadInt(sp);
            break;
        case TTPAR_TEXTURE:
            // Only the name is stored and nothing is looked up here, so the texture may be defined
            // later in the script than the sprite.
            ReadText(sp, &rc->texname);
            break;
        case TTPAR_RECT:
            // Kept as separate statements because each read advances the parser; as arguments of
            // one call they could run in another order.
            rc->tx = ReadFloat(sp);
            rc->ty = ReadFloat(sp);
            rc->w = ReadFloat(sp);
            rc->h = ReadFloat(sp);
            break;
        case TTPAR_HOTSPOT:
            rc->hotx = ReadFloat(sp);
            rc->hoty = ReadFloat(sp);
            break;
        case TTPAR_BLENDMODE: {
            // blend is 16 bits wide here while the reader takes an int pointer, hence the local.
            // It starts from the current value, so whatever the reader leaves unchanged is kept
            // from the base.
            int blend = rc->blend;
            ScriptReadBlendMode(sp, &blend);
            rc->blend = static_cast<int16_t>(blend);
            break;
        }
        case TTPAR_COLOR:
            rc->color = ReadHex(sp);
            break;
        case TTPAR_ZORDER:
            rc->z = ReadFloat(sp);
            break;
        case TTPAR_FLIP:
            rc->bXFlip = ReadBool(sp);
            rc->bYFlip = ReadBool(sp);
            break;
        case TTPAR_FRAMES:
        case TTPAR_FPS:
        case TTPAR_MODE:
        case TTPAR_MINLIMIT:
        case TTPAR_MAXLIMIT:
            // In a sprite block these keys are passed over like unknown parameters; the break
            // leaves the switch, and the loop goes on.
            if (!anim) {
                ScriptSkipToParam(sp, true);
                break;
            }
            // Reading a value changes sp->kind, so the tests form one else-if chain: once a branch
            // has read its value, no further comparison is made.
            if (sp->kind == TTPAR_FRAMES)
                anim->frames = ReadInt(sp);
            else if (sp->kind == TTPAR_FPS)
                anim->fps = ReadFloat(sp);
            else if (sp->kind == TTPAR_MODE)
                ScriptReadAnimMode(sp, &anim->mode);
            else if (sp->kind == TTPAR_MINLIMIT)
                anim->delayMin = ReadFloat(sp);
            else
                anim->delayMax = ReadFloat(sp);
            break;
        default:
            ScriptSkipToParam(sp, true);
            break;
        }
    }
}

void ScriptParseFont(qelScriptParser* sp, RFont* rc) {
    while (ScriptSkipToParam(sp, false)) {
        switch (sp->kind) {
        case TTPAR_FILENAME:
            ReadText(sp, &rc->filename);
            break;
        case TTPAR_RESGROUP:
            rc->resgroup = ReadInt(sp);
            break;
        case TTPAR_MIPMAP:
            rc->mipmap = ReadBool(sp);
            break;
        case TTPAR_BLENDMODE:
            ScriptReadBlendMode(sp, &rc->blend);
            break;
        case TTPAR_COLOR:
            rc->color = ReadHex(sp);
            break;
        case TTPAR_ZORDER:
            rc->z = ReadFloat(sp);
            break;
        case TTPAR_SCALE:
            rc->scale = ReadFloat(sp);
            break;
        case TTPAR_PROPORTION:
            rc->proportion = ReadFloat(sp);
            break;
        case TTPAR_ROTATION:
            rc->rotation = ReadFloat(sp);
            break;
        case TTPAR_TRACKING:
            rc->tracking = ReadFloat(sp);
            break;
        case TTPAR_SPACING:
            rc->spacing = ReadFloat(sp);
            break;
        default:
            ScriptSkipToParam(sp, true);
            break;
        }
    }
}

void ScriptParseParticle(qelScriptParser* sp, RParticle* rc) {
    while (ScriptSkipToParam(sp, false)) {
        switch (sp->kind) {
        case TTPAR_FILENAME:
            ReadText(sp, &rc->filename);
            break;
        case TTPAR_RESGROUP:
            rc->resgroup = ReadInt(sp);
            break;
        case TTPAR_SPRITE:
            ReadText(sp, &rc->spritename);
            break;
        default:
            ScriptSkipToParam(sp, true);
            break;
        }
    }
}

void ScriptParseDistortion(qelScriptParser* sp, RDistort* rc) {
    while (ScriptSkipToParam(sp, false)) {
        switch (sp->kind) {
        case TTPAR_RESGROUP:
            rc->resgroup = ReadInt(sp);
            break;
        case TTPAR_TEXTURE:
            ReadText(sp, &rc->texname);
            break;
        case TTPAR_RECT:
            rc->tx = ReadFloat(sp);
            rc->ty = ReadFloat(sp);
            rc->w = ReadFloat(sp);
            rc->h = ReadFloat(sp);
            break;
        case TTPAR_MESH:
            rc->cols = ReadInt(sp);
            rc->rows = ReadInt(sp);
            break;
        case TTPAR_BLENDMODE:
            ScriptReadBlendMode(sp, &rc->blend);
            break;
        case TTPAR_COLOR:
            rc->color = ReadHex(sp);
            break;
        case TTPAR_ZORDER:
            rc->z = ReadFloat(sp);
            break;
        default:
            ScriptSkipToParam(sp, true);
            break;
        }
    }
}

template <typename T, typename Reader>
void ReadBlockOf(int type, qelScriptParser* sp, qelResourceManager* rm, ResName&& name, const ResDesc* base,
                 Reader reader) {
    // The unique_ptr frees the description if the reader throws; release at the end hands it to
    // the manager.
    std::unique_ptr<T> rc = MakeDesc<T>(base);
    if (!base)
        rc->resgroup = 0;
    // A base copied after its resource was opened brings its handle along. Kept, it would make two
    // descriptions free the same resource.
    rc->handle = 0;
    // Replaces the name copied from the base, and must come before AddResource because the manager
    // stores the description under it.
    rc->name = std::move(name);
    reader(sp, rc.get());
    rm->AddResource(type, rc.release());
}

// Reads tokens up to the next block type, "Include" or the end, and leaves that token to be read next.
void Recover(qelScriptParser* sp) {
    int kind;
    do {
        kind = sp->GetToken();
    } while (kind != TTEND && kind != TTRES_INCLUDE && !IsBlockType(kind));
    // The main loop in RScript::Parse fetches a token after each item, so the keyword found here
    // has to be delivered once more.
    sp->PutBack();
}

} // namespace

void ScriptReadBlock(int type, qelScriptParser* sp, qelResourceManager* rm, ResName name,
                     const ResDesc* base) {
    switch (type) {
    case RES_RESOURCE:
        ReadBlockOf<RResource>(type, sp, rm, std::move(name), base, ScriptParseFileResource<RResource>);
        break;
    case RES_TEXTURE:
        ReadBlockOf<RTexture>(type, sp, rm, std::move(name), base, [](qelScriptParser* p, RTexture* rc) {
            // A texture keeps its handle in tex, which clearing handle in ReadBlockOf does not
            // touch. Without this a copy of a loaded base would release the base's texture a
            // second time.
            rc->tex = nullptr;
            ScriptParseTexture(p, rc);
        });
        break;
    case RES_EFFECT:
        ReadBlockOf<REffect>(type, sp, rm, std::move(name), base, ScriptParseFileResource<REffect>);
        break;
    case RES_MUSIC:
        ReadBlockOf<RMusic>(type, sp, rm, std::move(name), base, ScriptParseMusic);
        break;
    case RES_STREAM:
        ReadBlockOf<RStream>(type, sp, rm, std::move(name), base, ScriptParseFileResource<RStream>);
        break;
    case RES_TARGET:
        ReadBlockOf<RTarget>(type, sp, rm, std::move(name), base, ScriptParseTarget);
        break;
    case RES_SPRITE:
        ReadBlockOf<RSprite>(type, sp, rm, std::move(name), base, [](qelScriptParser* p, RSprite* rc) {
            ScriptParseSpriteParams(p, rc, nullptr);
        });
        break;
    case RES_ANIMATION:
        ReadBlockOf<RAnimation>(type, sp, rm, std::move(name), base, [](qelScriptParser* p, RAnimation* rc) {
            // The same object is passed twice: as the sprite that takes the common parameters and
            // as the animation that takes its own.
            ScriptParseSpriteParams(p, rc, rc);
        });
        break;
    case RES_FONT:
        ReadBlockOf<RFont>(type, sp, rm, std::move(name), base, ScriptParseFont);
        break;
    case RES_PARTICLE:
        ReadBlockOf<RParticle>(type, sp, rm, std::move(name), base, ScriptParseParticle);
        break;
    case RES_DISTORT:
        ReadBlockOf<RDistort>(type, sp, rm, std::move(name), base, ScriptParseDistortion);
        break;
    case RES_STRTABLE:
        ReadBlockOf<RStringTable>(type, sp, rm, std::move(name), base, ScriptParseFileResource<RStringTable>);
        break;
    // A type without a block of its own, such as RES_SCRIPT, reads nothing and registers nothing.
    default:
        break;
    }
}

void RScript::Parse(qelResourceManager* rm, qelScriptParser* parent, const char* name) {
    if (!rm || !name)
        return;
    // A script has a name to be known by; an empty one could neither be registered nor guard against
    // being included again.
    if (!*name) {
        Qel* log = CreateEngine(QEL_VERSION);
        if (parent)
            log->System_WriteLog("%s, line %d: Script without a name is not included.", parent->scriptName,
                                 parent->line);
        else
            log->System_WriteLog("Script without a name is not read.");
        log->Release();
        return;
    }
    // Each script is read once per manager while it stays registered. A repeated include is
    // reported by the including parser; a repeat at the top returns silently.
    if (rm->FindResource(RES_SCRIPT, name)) {
        if (parent)
            parent->PostError("Script ", " already has been parsed.");
        return;
    }

    // This reference is released on both ways out, after a failed read and once the text is
    // copied, so it is not held while included scripts are parsed.
    Qel* qel = CreateEngine(QEL_VERSION);
    uint32_t size = 0;
    void* data = qel->Resource_ReadFile(name, &size);
    if (!data) {
        if (parent)
            parent->PostError("Script ", " not found.");
        else
            qel->System_WriteLog("Script '%s' not found.", name);
        qel->Release();
        return;
    }
    // The copy takes exactly size bytes and adds the terminating zero that c_str() promises, so
    // the engine's buffer can be freed at once.
    std::string script(static_cast<const char*>(data), size);
    qel->Resource_FreeFile(data);
    qel->Release();

    const std::string scriptName = name;
    auto* desc = new RScript();
    desc->name = scriptName;
    // Registered before any token is read, so that a script including itself, directly or through
    // another, is stopped by the check above. If a includes b and b includes a, the inner call for
    // a finds it and returns.
    rm->AddResource(RES_SCRIPT, desc);

    // Both strings are declared before the parser and so outlive it.
    qelScriptParser sp(scriptName.c_str(), script.c_str());
    // One pool for a script and the scripts it includes: a sprite's texture name shares the characters of
    // the texture description's name.
    ResNamePool ownNames;
    // An included script takes over the pool of its parent and leaves its own empty. Names stay
    // valid after the pool is gone, since they count themselves in their blocks.
    sp.names = parent && parent->names ? parent->names : &ownNames;
    int kind = sp.GetToken();
    while (kind != TTEND) {
        if (kind == TTRES_INCLUDE) {
            sp.GetToken();
            // The included script is read to its end before the next token here, so blocks further
            // down can use its resources as bases.
            Parse(rm, &sp, sp.text.c_str());
        } else if (IsBlockType(kind)) {
            // Block keywords are numbered in the order of the resource types: the sprite keyword
            // is TTRES_INCLUDE + 7, which gives RES_SPRITE.
            int type = kind - TTRES_INCLUDE;
            sp.GetToken();
            // The first definition wins and the repeated block is skipped. The same name under
            // another type is allowed.
            if (rm->FindResource(type, sp.text.c_str())) {
                sp.PostError("Resource ", " of the same type already has been defined.");
                Recover(&sp);
            } else {
                // Taken now, because the next GetToken replaces sp.text.
                ResName resName = sp.names->Make(sp.text);
                const ResDesc* base = nullptr;
                sp.GetToken();
                // A header is a name, optionally followed by a separator and a base name, then
                // "{". The base must be of the same type and already registered, so it has to come
                // earlier than the block that copies it.
                if (sp.kind == TTSEPARATOR) {
                    sp.GetToken();
                    base = rm->FindResource(type, sp.text.c_str());
                    // An unknown base is only reported: base stays null, and the block is still
                    // read, starting from the type's defaults.
                    if (!base)
                        sp.PostError("Base resource ", " is not defined.");
                    sp.GetToken();
                }
                if (sp.kind == TTOPENBLOCK) {
                    ScriptReadBlock(type, &sp, rm, std::move(resName), base);
                } else {
                    sp.PostError("Illegal resource syntax, ", " found; '{' expected.");
                    Recover(&sp);
                }
            }
        } else {
            sp.PostError("Unrecognized resource specificator ", ".");
            Recover(&sp);
        }
        // Either a block was read or Recover put a keyword back, so this token starts the next
        // item or ends the script.
        kind = sp.GetToken();
    }
}
