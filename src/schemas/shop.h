// What the player buys: shop articles (one file each, any root name), the garden beds (root "garden")
// and the laboratory's objects (first element of the laboratory file, any root name).
#pragma once

#include "engine/qel_vector.h"
#include "schemas/shared_values.h"
#include "xmlbind/xmlbind.h"

#include <string>
#include <vector>

// One shop article.
struct TShopingObjectDesc {
    std::string name;
    std::string name_desc;
    std::string sprite;
    std::string sprite_icon;
    int price = 0;
    int category = 0;
    int shop_cnt = 0;
};

// One garden bed.
struct TGardenField {
    int n = 0;
    TRECT rect;
};

// The garden beds.
struct TGardenDesc {
    std::vector<TGardenField> fields;
};

// A particle effect that runs at a laboratory object while it is shown.
struct TParticleConst {
    std::string particle_constantly;
    qelVector particle_constantly_pos;
};

// One laboratory object: what it costs, needs and shows.
struct TLabDesc {
    std::string name;
    std::string icon_spt;
    std::string element_spt;
    qelVector position;
    std::string particle;
    qelVector particle_delta;
    int money = 0;
    std::vector<std::string> dependes_objects;
    bool artefact = false;
    std::vector<TParticleConst> const_particles;
};

// The laboratory's objects.
struct TLaboratoryDesc {
    std::string Resources;
    std::vector<TLabDesc> Objects_Descs;
};

template <> const TiXmlBinding<TShopingObjectDesc>* BindingOf<TShopingObjectDesc>();
template <> const TiXmlBinding<TGardenField>* BindingOf<TGardenField>();
template <> const TiXmlBinding<TGardenDesc>* BindingOf<TGardenDesc>();
template <> const TiXmlBinding<TParticleConst>* BindingOf<TParticleConst>();
template <> const TiXmlBinding<TLabDesc>* BindingOf<TLabDesc>();
template <> const TiXmlBinding<TLaboratoryDesc>* BindingOf<TLaboratoryDesc>();

template <> struct XmlItemTag<TGardenField> { static constexpr const char* value = "field"; };
template <> struct XmlItemTag<TParticleConst> { static constexpr const char* value = "particle"; };
template <> struct XmlItemTag<TLabDesc> { static constexpr const char* value = "object"; };
