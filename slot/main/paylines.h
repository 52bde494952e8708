// The shape of a payline's drawing, shared by the machine's authoring aid and the scene builder:
// a lead-in drawer on the root and five segment children, every piece a two-point line drawer.
#pragma once

#include <string>

namespace sundral {

class GameObject;
class LineRenderer;
class Scene;

// segments of a drawing, one from each reel's anchor
inline constexpr int kLineSegmentCount = 5;

// Makes `name` with its lead-in drawer and the children "Segment 0" … "Segment 4", each with its
// own drawer, under `parent` (or at the root), hidden.
GameObject& MakeLineDrawing(Scene& scene, std::string name, GameObject* parent = nullptr);

// A piece of a drawing: the lead-in for kLeadIn, else segment `piece` (0 … 4); nullptr when the
// drawing lacks it.
inline constexpr int kLeadIn = -1;
LineRenderer* LineDrawingPiece(GameObject& drawing, int piece);

}  // namespace sundral
