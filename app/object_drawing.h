#pragma once
// Drawing what flies and falls: the objects of a round and the drops
// outside it, each with the sprite of its current animation frame.

struct DropPool;
struct ObjectPool;

// Every object in use, in slot order, so later slots cover earlier ones.
void DrawObjects(const ObjectPool& pool);
// Every falling drop.
void DrawDrops(const DropPool& pool);
