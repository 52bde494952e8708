// The paylines' drawings of the scene "Plumtide": one hidden drawing per payline of the
// machine's file, under the object the file names, for the machine to draw and show.
#pragma once

namespace sundral {

class Scene;
struct MachineConfig;

// Makes the drawing of every payline that names one (a lead-in and five segments, drawn over
// the reel frame). Called before the machine takes its data, which looks the drawings up by name.
void BuildPlumtidePaylines(Scene& scene, const MachineConfig& config);

}  // namespace sundral
