// The walking steps the movement accessors of other actors and of the own
// actor share: one frame along the route mover with its arrival, the walking
// or standing motion, the battle stance and the stand-up.
#pragma once

class CActorCl;

// The walking or standing motion for the actor's movement, carry role, node and look.
void ChooseWalkMotion(CActorCl& actor, bool bKeep);
// In battle: motion 22 facing the partner; else a pending stand-up.
void TakeStanceOrStandUp(CActorCl& actor);
// One frame along the route: position, direction, motion, and on arrival
// the pending direction, motion and path. With bGates (the own actor) a gate
// in the way stops the walk at the next lattice point and there is no
// arrival this frame.
void StepActorAlongRoute(CActorCl& actor, bool bGates);
