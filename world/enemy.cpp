#include "world/enemy.h"

namespace keld {

namespace {
constexpr int kFirstTransientKind = 13; // from here on, an object that leaves the view is gone
} // namespace

void Enemy::leave_check() {
    if (in_leave_window(context->view_x, context->view_y)) return;
    active = false;
    if (kind >= kFirstTransientKind) kind = 0;
}

int Enemy::random() { return next_random(*context->random_index); }

} // namespace keld
