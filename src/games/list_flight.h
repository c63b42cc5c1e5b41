// The flight of a found scene object into its row of the list of objects to find, when the game's
// parameters have found objects fly there instead of fading where they were.
#pragma once

#include "engine/qel_vector.h"

#include <string>

class CBaseGame;
class CBaseListBox;
class CWorldObject;
class qelSprite;

// Where the flight aims, in screen pixels: the middle of the shown rows of the type, or the middle of the
// list itself when no shown row has the type; moved by the sprite's hot spot less half its size, because
// the flight moves the sprite's anchor and the picture's middle is to land on that middle. False without a
// list or a sprite.
bool ListFlightTarget(CBaseListBox* list, const std::string& type, const qelSprite* sprite,
                      qelVector* target);

// Sends the object's sprite from the object's place to its rows in the toolbar's object list ("list_game"),
// trailing the named particle effect; the flight joins the game's flying objects, which draw it and drop it
// once it has arrived. False (nothing flies) without a game, an object with a description, a sprite or the
// list.
bool FlyFoundObjectToList(CBaseGame* game, CWorldObject* object, qelSprite* sprite,
                          const std::string& particle);
