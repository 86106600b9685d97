"""The level list: one entry a level, in play order. See levelgen.py.

Units are world units; the floor's top is y = 0; the hero runs 5 a second and jumps about
3.2 high (8 across at a run); strengthened, 10 a second and 10 high."""


def room(L, hero=1.0):
    """Floor from wall to wall, the hero at `hero`."""
    L.floor(L.left, L.right)
    L.wall(L.left + 0.5, 0, L.top)
    L.wall(L.right - 0.5, 0, L.top)
    L.hero(hero)


def first_steps(L):
    room(L)
    L.win(13)


def hop(L):
    room(L)
    L.block(6, 0, 9, 1.2)
    L.win(14)


def over_the_fork(L):
    room(L)
    L.fork(7, -1.0)
    L.win(14)


def pit(L, x0, x1, depth=2.0, forks=True):
    """A gap in the floor from x0 to x1 with forks standing in it."""
    L.box("Pit Floor", x0, L.bottom - 1, x1, -depth, L.art("floor"))
    if forks:
        n = max(1, int((x1 - x0) / 0.75))
        for i in range(n):
            L.fork(x0 + (i + 0.5) * (x1 - x0) / n, -depth)


def floors(L, *runs):
    for x0, x1 in runs:
        L.floor(x0, x1)


def fork_pit(L):
    floors(L, (L.left, 6), (9, L.right))
    pit(L, 6, 9)
    L.wall(L.left + 0.5, 0, L.top)
    L.wall(L.right - 0.5, 0, L.top)
    L.hero(1)
    L.win(14)


def strong_legs(L):
    room(L)
    L.block(8, 0, L.right, 4.5)
    L.block(L.left, 6.4, L.right, L.top)  # a ceiling: a strong jump lands on the counter, not beyond
    L.win(13, 4.5)


def stairs(L):
    room(L)
    L.block(6, 0, 8, 1.2)
    L.block(8, 0, 18, 2.4)
    L.win(14, 2.4)


def the_lever(L):
    room(L)
    door = L.door(9, 0, 3, "door")
    L.block(8.7, 3, 9.3, L.top)
    L.lever(5, 0, [door])
    L.win(14)


def single_file(L):
    room(L)
    door = L.door(9, 0, 3, "door")
    L.block(8.7, 3, 9.3, L.top)
    L.lever(5, 0, [door])
    L.win(14)


def mirror(L):
    room(L, hero=14)
    L.fork(8, -1.0)
    L.win(1)


def counter_top(L):
    room(L)
    L.fork(6, -1.0)
    L.shelf(10, 14)
    L.block(10, 1.5, 14, L.top)
    L.block(17, 0, 19, 1.2)
    L.win(22)


def jump_at(x, member=1, hold=0.4):
    return [{"until": f"x > {x}"}, {"send": [member, "Jump"]}, {"wait": hold}, {"send": [member, "home"]}]


LEVELS = [
    {"name": "First Steps", "template": "Level01", "theme": "counter", "crew": 1,
     "disabled": ["Jump", "Crouch", "Activate"], "bounds": {"left": -4, "right": 18},
     "build": first_steps,
     "plan": [{"send": [0, "Right"]}]},
    {"name": "A Step Up", "template": "Level02", "theme": "counter", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 18},
     "build": hop,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 4"}, {"send": [1, "Jump"]}, {"wait": 0.4}, {"send": [1, "home"]}]},
    {"name": "Mind the Fork", "template": "Level03", "theme": "counter", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 18},
     "build": over_the_fork,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 4.5"}, {"send": [1, "Jump"]}, {"wait": 0.4}, {"send": [1, "home"]}]},
    {"name": "Fork Pit", "template": "Level04", "theme": "counter", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 18},
     "build": fork_pit,
     "plan": [{"send": [0, "Right"]}] + jump_at(4.3)},
    {"name": "Strong Legs", "template": "Level05", "theme": "counter", "crew": 3,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 18, "top": 8},
     "build": strong_legs,
     "plan": [{"send": [2, "Strengthen"]}, {"send": [0, "Right"]}, {"until": "x > 5"}, {"send": [1, "Jump"]},
              {"wait": 0.3}, {"send": [1, "home"]}]},
    {"name": "Stairs", "template": "Level06", "theme": "counter", "crew": 2,
     "disabled": ["Crouch", "Activate"], "bounds": {"left": -4, "right": 18},
     "build": stairs,
     "plan": [{"send": [0, "Right"]}] + jump_at(4) + jump_at(6.8)},
    {"name": "The Lever", "template": "Level07", "theme": "counter", "crew": 2,
     "disabled": ["Jump", "Crouch"], "bounds": {"left": -4, "right": 18},
     "build": the_lever,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 4.4"}, {"send": [0, "home"]}, {"send": [1, "Activate"]},
              {"wait": 1.2}, {"send": [1, "home"]}, {"send": [0, "Right"]}]},
    {"name": "Single File", "template": "Level08", "theme": "counter", "crew": 1,
     "disabled": ["Jump", "Crouch"], "bounds": {"left": -4, "right": 18},
     "build": single_file,
     "plan": [{"send": [0, "Right"]}, {"until": "x > 4.4"}, {"send": [0, "Activate"]}, {"wait": 1.2},
              {"send": [0, "Right"]}]},
    {"name": "Looking Back", "template": "Level09", "theme": "counter", "crew": 2,
     "disabled": ["Right", "Crouch", "Activate"], "bounds": {"left": -4, "right": 18},
     "build": mirror,
     "plan": [{"send": [0, "Left"]}, {"until": "x < 10.6"}, {"send": [1, "Jump"]}, {"wait": 0.4},
              {"send": [1, "home"]}]},
    {"name": "Counter Top", "template": "Level10", "theme": "counter", "crew": 3,
     "disabled": ["Activate"], "bounds": {"left": -4, "right": 25},
     "build": counter_top,
     "plan": [{"send": [0, "Right"]}] + jump_at(3.3) + [{"until": "x > 8"}, {"send": [2, "Crouch"]},
              {"until": "x > 14.6"}, {"send": [2, "home"]}] + jump_at(14.8)},
]
