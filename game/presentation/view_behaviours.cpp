/*
 * Ties the class names written in view templates to the C++ types that implement them. The
 * registry is filled once the view service is constructed, before that service loads a template,
 * so an object built from a template can receive its behaviours by name.
 */
#include "game/presentation/view_behaviours.h"

#include "engine/scene/behaviour_registry.h"
#include "game/presentation/air_plane.h"
#include "game/presentation/bee_box_view.h"
#include "game/presentation/boom_view.h"
#include "game/presentation/box_view.h"
#include "game/presentation/bullet_view.h"
#include "game/presentation/drop_shadow.h"
#include "game/presentation/fly_score.h"
#include "game/presentation/medi_box_view.h"
#include "game/presentation/missile_air_plane.h"
#include "game/presentation/missile_bullet_view.h"
#include "game/presentation/missle_trial.h"
#include "game/presentation/particle_views.h"
#include "game/presentation/path_seeker.h"
#include "game/presentation/pot_indicator_view.h"
#include "game/presentation/san_view.h"
#include "game/presentation/tail.h"
#include "game/presentation/vehicle_view.h"

// A new view or decoration needs both its header above and a line here before templates can name
// it.
void RegisterViewBehaviours() {
  using engine::BehaviourRegistry;
  // The string is the contract with the template data, while the type argument is checked by the
  // compiler. Renaming a class therefore leaves templates working as long as its string stays the
  // same, and changing a string means changing each template that uses it.
  BehaviourRegistry::Register<VehicleView>("VehicleView");
  BehaviourRegistry::Register<BulletView>("BulletView");
  BehaviourRegistry::Register<ParticleBulletView>("ParticleBulletView");
  BehaviourRegistry::Register<MissileBulletView>("MissileBulletView");
  BehaviourRegistry::Register<BoomView>("BoomView");
  BehaviourRegistry::Register<ParticleBoomView>("ParticleBoomView");
  BehaviourRegistry::Register<ParticleDeadBoomView>("ParticleDeadBoomView");
  BehaviourRegistry::Register<ParticlePotView>("ParticlePotView");
  BehaviourRegistry::Register<BoxView>("BoxView");
  BehaviourRegistry::Register<BeeBoxView>("BeeBoxView");
  BehaviourRegistry::Register<MediBoxView>("MediBoxView");
  BehaviourRegistry::Register<BufferView>("BufferView");
  BehaviourRegistry::Register<PotIndicatorView>("PotIndicatorView");
  BehaviourRegistry::Register<Tail>("Tail");
  BehaviourRegistry::Register<AirPlane>("AirPlane");
  BehaviourRegistry::Register<SanView>("SanView");
  BehaviourRegistry::Register<MissileAirPlane>("MissileAirPlane");
  BehaviourRegistry::Register<FlyScore>("FlyScore");
  // The spelling has to match the templates letter for letter.
  BehaviourRegistry::Register<MissleTrial>("MissleTrial");
  BehaviourRegistry::Register<DropShadow>("DropShadow");
  BehaviourRegistry::Register<DropShadow1>("DropShadow1");
  BehaviourRegistry::Register<PathSeeker>("PathSeeker");
}
