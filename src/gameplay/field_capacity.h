#pragma once
// How many tiles a chart can have on the play field at once, so that run start
// can prepare its pools and the song then creates nothing. A tile is on the field
// from the moment the generation horizon (half a screen and a tile above the top
// of the view) reaches its bottom until its top has passed below the screen
// bottom; the count allows a tile of each kind more for the one laid past the
// horizon, and widens each stay for a frame's scroll and a death's scroll back.
#include "gameplay/on_s_song.h"

namespace tilefall {

struct FieldCapacity {
  int shortTiles = 0;  // most short tiles on the field at once
  int longTiles = 0;   // most long tiles on the field at once
  int allTiles = 0;    // most tiles of both kinds at once
};

// `activeHeight` is the view's height in units; tiles below one beat are short
// and `shortTileHeight` tall, the others as tall as their duration.
FieldCapacity DensestStretch(const OnSSong& song, float unitsPerMs, float activeHeight, float shortTileHeight);

}  // namespace tilefall
