// The shake of the active card when a person chooses a slot it does not fit: a few
// frames to and fro along the row, back to the exact place it stood. It changes
// nothing of the table's state, and it ends at once when the card is played,
// discarded or no longer held, so a move that starts finds the card in its place.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"

class PassPlay;

class CardShake : public engine::Component {
 public:
  static constexpr double kSeconds = 0.2;    // real time, whatever the game's speed
  static constexpr float kAmplitude = 9;     // canvas units at scale 1
  static constexpr double kPeriod = 0.0667;  // one to and fro

  // Shakes the view of deck position k, the active card. Asked again while it
  // shakes, it starts over from the same place.
  void Shake(int k);
  // Puts the card back on its place at once and ends the shake (a move is chosen).
  void Settle();
  // The card shaking now; 0 when none.
  int shaking() const { return card_; }

  void awake() override;
  // The table is laid out anew and the active card put on its new place: the shake
  // ends there, without going back to the old one.
  void onCanvasChanged() override { card_ = 0; }

 private:
  engine::Sequence Run();
  bool StillHeld() const;

  PassPlay* table_ = nullptr;
  int card_ = 0;
  engine::Vec3 home_{};
  double startedAt_ = 0;
  int run_ = 0;  // which shake's sequence is the live one
};
