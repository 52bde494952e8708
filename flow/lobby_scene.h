// The scene "Lobby": its background, its heading, the player's displays along the top and the
// `Lobby` script with the entries, sizes and lock picture of assets/config/lobby.json.
#pragma once

namespace sundral {

class Scene;

// Builds the lobby. A lobby file that cannot be read is logged ("LOBBY: " and the reader's
// "FILE:/pointer: message") and the lobby offers the main slot machine alone; an entry whose
// scene is not registered, or a picture that does not load, is logged the same way and the
// entry stays as the file has it.
void BuildLobby(Scene& scene);

}  // namespace sundral
