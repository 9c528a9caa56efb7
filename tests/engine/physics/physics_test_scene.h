// Code-built physics scenes for the physics tests: a headless engine stepped one physics
// step per frame, helpers that make common bodies, and a component that journals the
// contact and trigger callbacks it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/relative_joint_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine::physics_test {

// A frame of exactly one fixed step.
inline constexpr float kStep = 0.02f;

// Journals "<label> <Kind> <other object>" for each callback, into a shared list.
class ContactJournal : public Component {
 public:
  ContactJournal(std::vector<std::string>* journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}
  Collision2D lastCollision;
  std::string lastOtherCollider;  // the other collider's object name, read during the callback

 protected:
  void OnCollisionEnter2D(const Collision2D& c) override { Note("CollisionEnter", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", c); }
  void OnTriggerEnter2D(Collider2D& other) override { NoteTrigger("TriggerEnter", other); }
  void OnTriggerExit2D(Collider2D& other) override { NoteTrigger("TriggerExit", other); }

 private:
  void Note(const char* kind, const Collision2D& c) {
    lastCollision = c;
    lastOtherCollider = c.collider->gameObject().name();
    journal_->push_back(label_ + " " + kind + " " + c.gameObject->name());
  }
  void NoteTrigger(const char* kind, Collider2D& other) {
    lastOtherCollider = other.gameObject().name();
    journal_->push_back(label_ + " " + kind + " " + other.gameObject().name());
  }
  std::vector<std::string>* journal_;
  std::string label_;
};

class PhysicsScene {
 public:
  std::vector<std::string> journal;  // declared before the engine: outlives its teardown
  Engine engine;

  PhysicsWorld& world() { return *engine.physics(); }
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }

  // A static box (a collider without a body of its own).
  GameObject* Box(const std::string& name, Vec2 center, Vec2 size, float rotation = 0) {
    GameObject* o = engine.CreateObject(name);
    o->transform().SetPosition(center);
    o->transform().SetRotation(rotation);
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
  }
  // A dynamic circle.
  GameObject* Ball(const std::string& name, Vec2 center, float radius = 0.5f, float mass = 1) {
    GameObject* o = engine.CreateObject(name);
    o->transform().SetPosition(center);
    Rigidbody2D* rb = o->AddComponent<Rigidbody2D>();
    rb->SetMass(mass);
    o->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return o;
  }
  ContactJournal* Listen(GameObject* o) { return o->AddComponent<ContactJournal>(&journal, o->name()); }
};

inline Rigidbody2D* Body(GameObject* o) {
  return o->GetComponent<Rigidbody2D>();
}

}  // namespace engine::physics_test
