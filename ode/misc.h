// The integration driver and its steps, the methods, and the panics.
#ifndef ODE_MISC_H
#define ODE_MISC_H

void solve();
void startstep();
int check();
void defalt();
void field();
void trivial();
void eu();
void rk();
void am();
void rka();
void ama();

// One Runge-Kutta-Fehlberg step of size tstep from the point at time t.
void rkf_step(double t);

// Panics print their message and end the program through this hook, which
// is std::exit unless a test harness replaces it.
extern void (*panic_exit)(int status);
[[noreturn]] void panic(const char *message);
[[noreturn]] void panicn(const char *format, int n);

// Shared pieces of the methods.

// Copies the current point of every integrated variable to its last
// accepted point.
void keep_point();
// Moves the history of every variable of the table back by one place, the
// newest point (entry 0) becoming entry 1; `depth` older entries move.
void shift_history(long depth);
// Stages 2 to 4 of a classical Runge-Kutta step from the point at time t,
// leaving the new values in entry 0.
void rk_step(double t);
// The end test of the fixed-step methods for time t.
bool fixed_end(double t);
// Whether time t has reached the end of the interval in the direction of the
// step (t >= tstop for a positive step, t <= tstop otherwise).
bool reached(double t);
// Whether t is still short of the end (the loop test of the adaptive methods).
bool short_of_end(double t);

// The step decision after a Runge-Kutta-Fehlberg step from time *t; true
// when the step was accepted. `reset_doubled` says whether acceptance
// forgets the last doubled step; `restore_all` restores every variable
// of the table (not only the integrated ones) when the error is too high.
bool step_decision(double *t, bool *print, double *doubled, bool reset_doubled, bool restore_all);

#endif
