#pragma once

#include <vector>

class Contexts;
class Services;
class TempTankData;

// The logic of a loaded arena: it places the player, the opponents and the pickups, and ranks
// the round's participants. Attached by class name to the arena object when the arena loads; it
// lives as long as that object.
class IMapLogic {
 public:
  virtual ~IMapLogic() = default;

  // The round records ranked by Score, highest first (the HUD's leaderboard). Valid until the
  // next call.
  virtual const std::vector<TempTankData*>& GetPlayersData() = 0;
  // Called once after attaching, and again if the arena is reused; the groups are built once.
  virtual void Init(Contexts* contexts, Services* service) = 0;
  // Unused: the placement runs in the arena's own routines.
  virtual void Execute(float dealtaTime) = 0;
  // At every new round and every revive: the opponent pool, the view preloads and the
  // placement routines.
  virtual void InitObjects() = 0;
  // Before the arena is replaced by another mode's arena: every entity of the field goes.
  virtual void RemoveObjects() = 0;
  // Stops the routines, releases the arena's view pools and destroys the arena object.
  virtual void DestroyMap() = 0;
};
