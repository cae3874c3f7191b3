#pragma once

#include <string>

#include "engine/world/template_fields.h"
#include "game/entity/game_listeners.h"
#include "game/presentation/view_controler.h"

namespace engine {
class Collider2D;
class SceneObject;
class SkeletonAnimation;
class SpriteRenderer;
class TextLabelRenderer;
}  // namespace engine

// The on-screen tank, for the player and every opponent: a skeleton whose hull turns with the
// entity's Angle and whose turret follows BoneAngle, a physics body moved by the steps the
// movement system asks for, name, level and health bar overhead, a red flash when hit, the
// leader's crown and the player's marker. A "shoot" event of the firing animation releases the
// shell (Fire.state = SHOOT). Hits apply the tank hit rules, awards the award rules.
//
// Template fields: boneName (the aim target bone), skeletonAni, fortObj (muzzle holder), father
// and child (the two "Tank" colliders), hg (crown), ghuan (player marker), nameText, hpText,
// levelText, hpSlider (a strip sprite whose x scale shows the health fraction).
class VehicleView : public ViewControler,
                    public engine::TemplateConfigurable,
                    public IAnimalNameListener,
                    public IMoveToPositionListener,
                    public IRotateToAngleListener,
                    public IConfigDataListener,
                    public IBoneAngleListener,
                    public IUpdateVehicleUIListener {
 public:
  static constexpr int kTrackIndex = 1;
  // Seconds of game time a hit tints the tank red.
  static constexpr float kFlashSeconds = 0.3f;

  void Configure(const engine::TemplateFields& fields) override;

  void Link(GameEntity* entity) override;
  void UnLink() override;
  void AddExpAndScore(int exp, int score, bool isKill) override;
  void UnderAttack(GameEntity* attacker, int atk) override;

  void OnAnimalName(GameEntity* entity, const std::string& value, bool isLoop) override;
  void OnMoveToPosition(GameEntity* entity, engine::Vector2 value, float speed) override;
  void OnRotateToAngle(GameEntity* entity, float angle) override;
  void OnConfigData(GameEntity* entity, ConfigRow value) override;
  void OnBoneAngle(GameEntity* entity, float value) override;
  void OnUpdateVehicleUI(GameEntity* entity, bool isUnderAttack) override;

  engine::SkeletonAnimation* skeletonAni = nullptr;
  int bone = -1;  // the aim target bone, by boneName
  std::string boneName;
  int ta = -1;  // the bone "barbette" (turret base)
  engine::TextLabelRenderer* nameText = nullptr;
  engine::TextLabelRenderer* hpText = nullptr;
  engine::TextLabelRenderer* levelText = nullptr;
  engine::SpriteRenderer* hpSlider = nullptr;
  engine::SceneObject* fortObj = nullptr;
  engine::SceneObject* hg = nullptr;
  engine::SceneObject* ghuan = nullptr;
  engine::Collider2D* father = nullptr;
  engine::Collider2D* child = nullptr;
  SceneObjectList FortList;
  int trackIndex = kTrackIndex;
  engine::Vector2 pp;  // not used

  // The health bar's full scale, as the template sets it.
  engine::Vector2 hpSliderScale{1.0f, 1.0f};
  // True while the red flash shows.
  bool flashing() const { return flashing_; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void OnSkeletonEvent(const std::string& name);
  void SetFatherChildIgnored(bool ignore);
  void EndFlash();

  int eventListener_ = 0;
  bool flashing_ = false;
  float flashLeft_ = 0.0f;  // seconds of game time; a timer, so a hit allocates nothing
};
