// Widget creation: the type-word table (type indices and the eleven generic widget kinds) and the
// class-name table. Classes of the subsystems above register their constructors into these tables through
// a registration function that the shell calls at start-up.
#pragma once

#include <new>

class CBaseGui;

using TGuiWidgetConstructor = CBaseGui* (*)();

// The constructor of a widget class for these tables: a new T, or null when memory ran out.
template <typename T> CBaseGui* NewGuiWidget() {
    return new (std::nothrow) T();
}

constexpr int kGuiTypeCount = 11;
constexpr int kGuiClassCount = 48;

// A class name of the table and its constructor (null while nothing registered one).
struct TGuiClassEntry {
    const char* name;
    TGuiWidgetConstructor constructor;
};

// The two tables, made with the constructors of the standard widgets only.
struct TGuiClassTables {
    TGuiClassTables();
    TGuiClassEntry classes[kGuiClassCount];
    TGuiWidgetConstructor types[kGuiTypeCount];
};

// The tables the widget creation reads and the registrations change.
TGuiClassTables& GuiClassTables();

// The index of a type word compared without regard to ASCII case; -1 for null or an unknown word.
int GetGuiTypeIndex(const char* word);
// A new widget of the word's kind; null for an unknown word or a kind nobody registered.
CBaseGui* CreateWidgetByType(const char* word);
// A new widget of the class of that exact name; null for null, an unknown name or a class that nothing
// registered (that case is written to the engine log).
CBaseGui* CreateWidgetByClassName(const char* name);

// Installs the constructor of one of the known class names; false for a name the table does not hold.
bool RegisterGuiClass(const char* className, TGuiWidgetConstructor constructor);
// Installs the constructor of a type-word kind (the multi-element and palette kinds live above the
// standard widgets); false for an index outside the table.
bool RegisterGuiTypeConstructor(int typeIndex, TGuiWidgetConstructor constructor);
