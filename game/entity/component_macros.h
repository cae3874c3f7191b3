#pragma once

// Helpers for the component X-macro table: apply a macro to each `(Type, field)` pair of a
// component's field list, with or without commas between the results. Up to six fields.

#define TA_CAT(a, b) TA_CAT_(a, b)
#define TA_CAT_(a, b) a##b

#define TA_NARGS(...) TA_NARGS_(__VA_ARGS__, 6, 5, 4, 3, 2, 1, 0)
#define TA_NARGS_(_1, _2, _3, _4, _5, _6, N, ...) N

// TA_EACH(M, (T1, f1), (T2, f2)) -> M(T1, f1) M(T2, f2)
#define TA_EACH(M, ...) TA_CAT(TA_EACH_, TA_NARGS(__VA_ARGS__))(M, __VA_ARGS__)
#define TA_EACH_1(M, a) M a
#define TA_EACH_2(M, a, ...) M a TA_EACH_1(M, __VA_ARGS__)
#define TA_EACH_3(M, a, ...) M a TA_EACH_2(M, __VA_ARGS__)
#define TA_EACH_4(M, a, ...) M a TA_EACH_3(M, __VA_ARGS__)
#define TA_EACH_5(M, a, ...) M a TA_EACH_4(M, __VA_ARGS__)
#define TA_EACH_6(M, a, ...) M a TA_EACH_5(M, __VA_ARGS__)

// TA_EACH_COMMA(M, (T1, f1), (T2, f2)) -> M(T1, f1), M(T2, f2)
#define TA_EACH_COMMA(M, ...) TA_CAT(TA_EACH_COMMA_, TA_NARGS(__VA_ARGS__))(M, __VA_ARGS__)
#define TA_EACH_COMMA_1(M, a) M a
#define TA_EACH_COMMA_2(M, a, ...) M a, TA_EACH_COMMA_1(M, __VA_ARGS__)
#define TA_EACH_COMMA_3(M, a, ...) M a, TA_EACH_COMMA_2(M, __VA_ARGS__)
#define TA_EACH_COMMA_4(M, a, ...) M a, TA_EACH_COMMA_3(M, __VA_ARGS__)
#define TA_EACH_COMMA_5(M, a, ...) M a, TA_EACH_COMMA_4(M, __VA_ARGS__)
#define TA_EACH_COMMA_6(M, a, ...) M a, TA_EACH_COMMA_5(M, __VA_ARGS__)

// Pieces used by the generators: a record member, an accessor parameter, a field assignment.
#define TA_FIELD_MEMBER(Type, field) Type field{};
#define TA_FIELD_PARAM(Type, field) Type const& field##_
#define TA_FIELD_ASSIGN(Type, field) c->field = field##_;
