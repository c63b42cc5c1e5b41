// Binding declarations of shop articles, garden beds and laboratory objects.
#include "schemas/shop.h"

// Ties the XML elements of shop articles, garden beds and laboratory objects to their structs. The
// records nest: a garden holds fields with a rectangle each, and a laboratory holds objects that
// may carry lists of constant particles. Each table is a function-local static, built on the first
// call and shared by all later ones, so the returned pointer must not be deleted. A member added
// to one of the structs is not read from the data until it also gets a line here.
template <> const TiXmlBinding<TShopingObjectDesc>* BindingOf<TShopingObjectDesc>() {
    static MemberTiXmlBinding<TShopingObjectDesc> binding =
        MakeMemberBinding<TShopingObjectDesc>([](MemberTiXmlBinding<TShopingObjectDesc>& binding) {
            BindRequired(binding, "name", &TShopingObjectDesc::name);
            BindRequired(binding, "name_desc", &TShopingObjectDesc::name_desc);
            BindRequired(binding, "sprite", &TShopingObjectDesc::sprite);
            BindRequired(binding, "sprite_icon", &TShopingObjectDesc::sprite_icon);
            BindRequired(binding, "price", &TShopingObjectDesc::price);
            BindRequired(binding, "category", &TShopingObjectDesc::category);
            BindRequired(binding, "shop_cnt", &TShopingObjectDesc::shop_cnt);
        });
    return &binding;
}

template <> const TiXmlBinding<TGardenField>* BindingOf<TGardenField>() {
    static MemberTiXmlBinding<TGardenField> binding =
        MakeMemberBinding<TGardenField>([](MemberTiXmlBinding<TGardenField>& binding) {
            // The bed carries its own number n as data, separate from its place in the list; the
            // rectangle is described by the TRECT binding of the shared records.
            BindRequired(binding, "n", &TGardenField::n);
            BindRequired(binding, "rect", &TGardenField::rect);
        });
    return &binding;
}

template <> const TiXmlBinding<TGardenDesc>* BindingOf<TGardenDesc>() {
    static MemberTiXmlBinding<TGardenDesc> binding =
        MakeMemberBinding<TGardenDesc>([](MemberTiXmlBinding<TGardenDesc>& binding) {
            BindRequired(binding, "fields", &TGardenDesc::fields);
        });
    return &binding;
}

template <> const TiXmlBinding<TParticleConst>* BindingOf<TParticleConst>() {
    static MemberTiXmlBinding<TParticleConst> binding =
        MakeMemberBinding<TParticleConst>([](MemberTiXmlBinding<TParticleConst>& binding) {
            // Both parts are required, so an entry names its effect together with its position.
            BindRequired(binding, "particle_constantly", &TParticleConst::particle_constantly);
            BindRequired(binding, "particle_constantly_pos", &TParticleConst::particle_constantly_pos);
        });
    return &binding;
}

template <> const TiXmlBinding<TLabDesc>* BindingOf<TLabDesc>() {
    static MemberTiXmlBinding<TLabDesc> binding =
        MakeMemberBinding<TLabDesc>([](MemberTiXmlBinding<TLabDesc>& binding) {
            BindRequired(binding, "name", &TLabDesc::name);
            BindRequired(binding, "icon_spt", &TLabDesc::icon_spt);
            BindRequired(binding, "element_spt", &TLabDesc::element_spt);
            BindRequired(binding, "position", &TLabDesc::position);
            BindRequired(binding, "particle", &TLabDesc::particle);
            // The optional members are the ones an object can do without. When nothing is read
            // into them, artefact stays false and both lists stay empty, as the struct initializes
            // them.
            BindOptional(binding, "particle_delta", &TLabDesc::particle_delta);
            BindRequired(binding, "money", &TLabDesc::money);
            // The string has to equal the element name in the data letter for letter, so its
            // spelling can't be changed here alone.
            BindOptional(binding, "dependes_objects", &TLabDesc::dependes_objects);
            BindOptional(binding, "artefact", &TLabDesc::artefact);
            BindOptional(binding, "const_particles", &TLabDesc::const_particles);
        });
    return &binding;
}

template <> const TiXmlBinding<TLaboratoryDesc>* BindingOf<TLaboratoryDesc>() {
    static MemberTiXmlBinding<TLaboratoryDesc> binding =
        MakeMemberBinding<TLaboratoryDesc>([](MemberTiXmlBinding<TLaboratoryDesc>& binding) {
            // XML names are case-sensitive, so the capitals in these two names matter.
            BindRequired(binding, "Resources", &TLaboratoryDesc::Resources);
            BindRequired(binding, "Objects_Descs", &TLaboratoryDesc::Objects_Descs);
        });
    return &binding;
}
