#pragma once

// Registers the eight weapon behaviours with the object pool's class registry under their class
// names (BulletLogic1, BulletLogic2, BulletLogic3, MissileBulletLogic, BoomLogic1, BoomLogic2,
// PotLogic1, TrailLogic1), as the shell table names them. Called once at start-up; calling it
// again is harmless.
void RegisterWeaponLogics();
